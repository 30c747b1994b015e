#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class Asset;
class FieldVisitor;

// The designer fields of one object, taken through its Visit and played back
// onto another object of the same type: how a reloaded data asset hands its
// new values to the object everything already shares. Values are copied when
// taken, so a Visit that reads through temporaries (a dictionary written as a
// list) works both ways.
class FieldTape {
public:
    template <class T>
    void Take(T& source) {
        items_.clear();
        TakeFrom([&source](FieldVisitor& v) { source.Visit(v); });
    }
    // False when the target's fields did not follow the tape (not the same type).
    template <class T>
    bool PlayOnto(T& target) const {
        return PlayOnto([&target](FieldVisitor& v) { target.Visit(v); });
    }

    struct ListSize {
        std::size_t size;
    };
    using Item = std::variant<bool, int, std::int64_t, float, double, std::string, glm::vec2, glm::vec3, glm::vec4,
                              glm::quat, nlohmann::json, AnimationCurve, std::shared_ptr<ObjectAnchor>,
                              std::shared_ptr<Asset>, Event, ListSize>;

private:
    void TakeFrom(const std::function<void(FieldVisitor&)>& visit);
    bool PlayOnto(const std::function<void(FieldVisitor&)>& visit) const;

    std::vector<Item> items_;
};

}  // namespace engine

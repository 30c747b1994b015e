#pragma once

#include <utility>
#include <vector>

#include "engine/serial/FieldVisitor.h"

namespace engine {

// After a copy, points every reference that named a node of the source tree
// at the matching node of the copy. References outside the tree stay.
class ReferenceRelinker final : public FieldVisitor {
public:
    // Pairs (source, copy), sorted by source.
    explicit ReferenceRelinker(const std::vector<std::pair<const Object*, Object*>>& map) : map_(map) {}

    void Value(const char*, bool&) override {}
    void Value(const char*, int&) override {}
    void Value(const char*, std::int64_t&) override {}
    void Value(const char*, float&) override {}
    void Value(const char*, double&) override {}
    void Value(const char*, std::string&) override {}
    void Value(const char*, glm::vec2&) override {}
    void Value(const char*, glm::vec3&) override {}
    void Value(const char*, glm::vec4&) override {}
    void Value(const char*, glm::quat&) override {}
    void Value(const char*, nlohmann::json&) override {}
    void Value(const char*, AnimationCurve&) override {}
    void Enum(const char*, int&, EnumInfo) override {}
    void AssetReference(const char*, const AssetSlot&) override {}
    void Reference(const char* name, const RefSlot& slot) override;
    void List(const char* name, ListSlot& list) override;
    void Record(const char* name, RecordSlot& record) override;
    void EventField(const char* name, Event& event) override;
    bool WantsValues() const override { return false; }

private:
    Object* Map(Object* source) const;
    const std::vector<std::pair<const Object*, Object*>>& map_;
};

}  // namespace engine

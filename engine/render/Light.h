#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

enum class LightType { Directional, Point };
template <>
struct EnumNames<LightType> {
    static constexpr const char* names[] = {"Directional", "Point"};
    static constexpr EnumInfo Info() { return {names, 2}; }
};

// A light. Directional lights shine along their object's forward (+Z).
class Light : public Component {
public:
    LightType type = LightType::Directional;  // in data "lightType": "type" names the component
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;  // point lights
    bool shadows = false;

    void Visit(FieldVisitor& v) override;

    glm::vec3 Direction() const;
    // Lights active and enabled in a scene (the active one by default).
    static std::vector<Light*> Active(const Scene* scene = nullptr);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

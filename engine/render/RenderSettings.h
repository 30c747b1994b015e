#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// The scene's sky, fog and ambient light. One lives on a node of the game
// scene; ambiance code changes it at run time through Current().
class RenderSettings : public Component {
public:
    std::shared_ptr<Material> skyMaterial;
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart = 0.0f;  // linear fog, world units from the camera
    float fogEnd = 300.0f;
    glm::vec4 ambientColor{0.2f, 0.2f, 0.2f, 1.0f};

    void Visit(FieldVisitor& v) override;

    // How much of a surface at `distance` shows through the fog: 1 before
    // fogStart, 0 from fogEnd on (always 1 with fog off).
    float FogVisibility(float distance) const;

    // The settings of the active scene: the last one enabled there, else a
    // process-wide default (so code can always write to it).
    static RenderSettings& Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

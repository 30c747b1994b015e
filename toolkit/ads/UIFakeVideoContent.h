#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Transform;
class UiRect;
}  // namespace engine

namespace toolkit {

// Something to watch in a simulated video: a panel bouncing off the edges of
// its parent while its colour cycles, and a coin spinning on itself. Runs in
// real time, so it plays with the game paused.
class UIFakeVideoContent : public engine::Component {
public:
    engine::Ref<engine::UiRect> panel;     // centred in its parent
    engine::Ref<engine::Image> panelImage;  // tinted through `colors`
    engine::Ref<engine::Transform> coin;   // turned by squeezing its width
    glm::vec2 speed{420.0f, 310.0f};       // canvas units per second
    std::vector<glm::vec4> colors;
    float colorSeconds = 1.2f;  // per colour
    float spinSeconds = 1.4f;   // per half turn

    void Visit(engine::FieldVisitor& v) override;

    // Places everything for `t` seconds after the start.
    void Pose(float t);

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    float startTime_ = 0.0f;
};

}  // namespace toolkit

#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace toolkit {

// On the main camera: lets effects fire camera animations (shakes) by
// trigger name on the camera's animation controller.
class FXCamAnimator : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;

    void Visit(engine::FieldVisitor& v) override;

    void Trigger(const std::string& trigger);
};

}  // namespace toolkit

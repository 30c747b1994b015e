#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

// Glides the lateral mover toward the asked sideways position with a
// critically damped smoothing; called by MovePlayer every physics step.
class SwerveXSmoothMover : public engine::Component {
public:
    void Visit(engine::FieldVisitor& v) override;

    // Replaces pos.x with the smoothed sideways position; y and z untouched.
    void ApplyMove(glm::vec3& pos, float targetX, float speedRatio);

    float smoothTime = 0.1f;   // MovePlayer copies PlayerDef.lateralSmoothTime
    float maxSpeed = 20.0f;    // MovePlayer copies PlayerDef.lateralMaxSpeed
    float currentXSpeed = 0;   // velocity kept between steps
};

}  // namespace game

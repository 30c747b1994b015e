/*
 * Eases the sideways position toward a target, carrying velocity between calls.
 */
#include "game/player/SwerveXSmoothMover.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/SmoothDamp.h"
#include "engine/serial/FieldVisitor.h"

namespace game {

void SwerveXSmoothMover::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "smoothTime", smoothTime);
    engine::Field(v, "maxSpeed", maxSpeed);
}

// Starts from the mover's local x, not the incoming pos.x. A speedRatio of 0.5 halves the cap, 20
// to 10.
void SwerveXSmoothMover::ApplyMove(glm::vec3& pos, float targetX, float speedRatio) {
    pos.x = engine::SmoothDamp(GetTransform().LocalPosition().x, targetX, currentXSpeed, smoothTime,
                               maxSpeed * speedRatio, engine::Time::DeltaTime());
}

}  // namespace game

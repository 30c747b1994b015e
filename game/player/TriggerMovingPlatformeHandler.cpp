/*
 * Activates the obstacle of a touched trigger, found through the collider's parents; no used state
 * is checked here, so re-entry calls again.
 */
#include "game/player/TriggerMovingPlatformeHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/track/TriggerMovingPlatforme.h"

namespace game {

void TriggerMovingPlatformeHandler::OnTriggerEnter(engine::Collider& other) {
    if (TriggerMovingPlatforme* trigger = other.Owner().GetComponentInParent<TriggerMovingPlatforme>())
        trigger->ActiveObstacle();
}

}  // namespace game

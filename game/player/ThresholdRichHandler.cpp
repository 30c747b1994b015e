/*
 * Finds a threshold gate among the parents of a touched collider and reports it unless it is
 * already used.
 */
#include "game/player/ThresholdRichHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/track/ThresholdRichZone.h"

namespace game {

void ThresholdRichHandler::OnTriggerEnter(engine::Collider& other) {
    ThresholdRichZone* zone = other.Owner().GetComponentInParent<ThresholdRichZone>();
    if (zone && !zone->IsUse()) onThresholdZone(*zone);
}

}  // namespace game

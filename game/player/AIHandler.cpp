/*
 * Looks up from the touched collider for an AIBase and passes it to onAIDisable while it still
 * reports itself active.
 */
#include "game/player/AIHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/track/AIBase.h"

namespace game {

void AIHandler::OnTriggerEnter(engine::Collider& other) {
    AIBase* ai = other.Owner().GetComponentInParent<AIBase>();
    if (ai && ai->IsActive()) onAIDisable(*ai);
}

}  // namespace game

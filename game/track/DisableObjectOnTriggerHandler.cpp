#include "game/track/DisableObjectOnTriggerHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/run/RunFeatures.h"
#include "game/track/DisableObjectOnTrigger.h"
#include "toolkit/ab/ABFeatures.h"

namespace game {

void DisableObjectOnTriggerHandler::OnTriggerEnter(engine::Collider& other) {
    if (!IsRunFeatureActive(toolkit::ABFeatures::New_Game_Cam)) return;
    // The body's own node only, not the nodes above it.
    if (DisableObjectOnTrigger* target = other.Owner().GetComponent<DisableObjectOnTrigger>())
        target->ActiveObjects(false);
}

}  // namespace game

/*
 * Switches a list of objects off or on, and brings them back when the run is revived. Creation
 * subscribes to the controller found among the parents, and destruction unsubscribes. Every switch
 * goes through ActiveObjects, which does nothing unless the camera feature is active.
 */
#include "game/track/DisableObjectOnTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "game/run/CoreController.h"
#include "game/run/RunFeatures.h"
#include "toolkit/ab/ABFeatures.h"

namespace game {

// Only the list is copied; each copy subscribes for itself in OnCreate.
DisableObjectOnTrigger::DisableObjectOnTrigger(const DisableObjectOnTrigger& other)
    : engine::Component(other), listObjectsToDisable(other.listObjectsToDisable) {}

void DisableObjectOnTrigger::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "listObjectsToDisable", listObjectsToDisable);
}

void DisableObjectOnTrigger::OnCreate() {
    if (CoreController* core = Owner().GetComponentInParent<CoreController>()) {
        coreController_ = core;
        reviveListener_ = core->onRevive.AddListener(this, [this] { OnRevive(); });
    }
}

void DisableObjectOnTrigger::OnDestroy() {
    if (CoreController* core = coreController_.Get()) core->onRevive.RemoveListener(reviveListener_);
}

void DisableObjectOnTrigger::ActiveObjects(bool active) {
    // Only the alternative camera framing runs into these objects.
    if (!IsRunFeatureActive(toolkit::ABFeatures::New_Game_Cam)) return;
    for (const auto& o : listObjectsToDisable)
        if (o) o->SetActive(active);
}

void DisableObjectOnTrigger::OnRevive() {
    // Showing the objects again thus needs both features: Checkpoints here and New_Game_Cam inside
    // ActiveObjects.
    if (IsRunFeatureActive(toolkit::ABFeatures::Checkpoints)) ActiveObjects(true);
}

}  // namespace game

#include "game/ambiance/AmbianceSubscription.h"

#include "game/ambiance/AmbianceController.h"

namespace game {

bool AmbianceSubscription::Attach(const engine::Component* owner, std::function<void()> onChange) {
    if (Attached()) return true;
    AmbianceController* controller = AmbianceController::Instance();
    if (!controller) return false;
    controller_ = controller;
    // The event drops the listener once its owner is gone, so `owner` is
    // alive whenever the call runs.
    id_ = controller->OnAmbianceChange.AddListener(owner, [owner, call = std::move(onChange)] {
        if (!owner->IsDestroying()) call();
    });
    return true;
}

void AmbianceSubscription::Detach() {
    if (AmbianceController* controller = controller_.Get()) controller->OnAmbianceChange.RemoveListener(id_);
    controller_.Reset();
    id_ = 0;
}

bool AmbianceSubscription::Attached() const { return controller_.Get() != nullptr; }

}  // namespace game

#include "game/ambiance/AmbianceSubscription.h"

#include "game/ambiance/AmbianceController.h"

namespace game {

bool AmbianceSubscription::Attach(const engine::Object* owner, std::function<void()> onChange) {
    if (Attached()) return true;
    AmbianceController* controller = AmbianceController::Instance();
    if (!controller) return false;
    controller_ = controller;
    id_ = controller->OnAmbianceChange.AddListener(owner, std::move(onChange));
    return true;
}

void AmbianceSubscription::Detach() {
    if (AmbianceController* controller = controller_.Get()) controller->OnAmbianceChange.RemoveListener(id_);
    controller_.Reset();
    id_ = 0;
}

bool AmbianceSubscription::Attached() const { return controller_.Get() != nullptr; }

}  // namespace game

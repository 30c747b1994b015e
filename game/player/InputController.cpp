/*
 * Forwards the first touch to the core's current listener as down, move and up calls. The Began
 * phase decides through downValid_ whether the rest of that touch counts. The listener is looked
 * up in every update, so it can change while a finger is down.
 */
#include "game/player/InputController.h"

#include "engine/input/Input.h"
#include "engine/serial/FieldVisitor.h"
#include "game/player/IInputsListener.h"
#include "game/run/CoreController.h"
#include "toolkit/util/UIUtils.h"

namespace game {

void InputController::Visit(engine::FieldVisitor& v) { engine::Field(v, "core", core); }

// Null when no core is set; OnUpdate checks for it before each call.
IInputsListener* InputController::CurrentListener() const {
    return core ? core->GetCurrentInputsListener() : nullptr;
}

void InputController::OnUpdate() {
    const bool hasTouch = engine::Input::TouchCount() > 0;
    const engine::Touch touch = hasTouch ? engine::Input::GetTouch(0) : engine::Touch{};
    const glm::vec2 position = hasTouch ? touch.position : glm::vec2(0.0f);
    IInputsListener* listener = CurrentListener();

    if (hasTouch && touch.phase == engine::TouchPhase::Began) {
        // A touch that begins over the interface is ignored for its whole life.
        downValid_ = !toolkit::UIUtils::IsInputBlocked(position);
        if (downValid_ && listener) listener->InputDown(glm::vec3(position, 0.0f));
    } else if (downValid_ && hasTouch) {
        switch (touch.phase) {
            case engine::TouchPhase::Moved:
            // A resting finger is sent as a move too, so the listener hears of it in each such
            // update.
            case engine::TouchPhase::Stationary:
                if (listener) listener->InputMove(glm::vec3(position, 0.0f));
                break;
            case engine::TouchPhase::Ended:
                // Cleared even without a listener, so nothing more is sent until another touch
                // begins.
                downValid_ = false;
                if (listener) listener->InputUp();
                break;
            case engine::TouchPhase::Canceled:
                downValid_ = false;  // the system took it back: nothing is sent
                break;
            default:
                break;
        }
    }
}

}  // namespace game

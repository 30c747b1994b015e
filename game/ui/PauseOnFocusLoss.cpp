#include "game/ui/PauseOnFocusLoss.h"

#include "engine/serial/FieldVisitor.h"
#include "toolkit/pause/PauseController.h"

namespace game {

void PauseOnFocusLoss::Visit(engine::FieldVisitor& v) { engine::Field(v, "pauseController", pauseController); }

void PauseOnFocusLoss::OnAppFocus(bool focused) {
    // The controller's own rules for the background, editor switch included.
    if (toolkit::PauseController* pause = pauseController.Get()) pause->OnAppPause(!focused);
}

}  // namespace game

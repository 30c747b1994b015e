#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace toolkit {
class PauseController;
}

namespace game {

// A window that loses the focus pauses the run as a phone sent to the
// background does (the pause controller only hears of the background), and
// getting it back resumes it the same way.
// Data: {"type": "PauseOnFocusLoss", "pauseController": "#Services:PauseController"}
class PauseOnFocusLoss : public engine::Component {
public:
    engine::Ref<toolkit::PauseController> pauseController;

    void Visit(engine::FieldVisitor& v) override;
    void OnAppFocus(bool focused) override;
};

}  // namespace game

#pragma once

#include "engine/core/Component.h"

namespace toolkit {

// Follows the system's rotation lock: each time the game gains focus, the
// screen may turn to any orientation exactly when the player allows
// auto-rotation in the system settings.
class ScreenAutorotation : public engine::Component {
public:
    // Reads the system setting and applies it to the screen settings.
    static void Apply();

    void OnAppFocus(bool focused) override;
};

}  // namespace toolkit

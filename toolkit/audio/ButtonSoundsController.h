#pragma once

#include "toolkit/audio/SFX.h"
#include "toolkit/util/UniqueInstance.h"

namespace toolkit {

// The scene's click sound for every button and toggle that carries a
// ButtonClickSound.
class ButtonSoundsController : public UniqueInstance<ButtonSoundsController> {
public:
    SFX clickSound;

    ButtonSoundsController() = default;
    ButtonSoundsController(const ButtonSoundsController& other) = default;

    void Visit(engine::FieldVisitor& v) override;

    // Plays clickSound at the controller's node.
    void OnButtonClick();
};

}  // namespace toolkit

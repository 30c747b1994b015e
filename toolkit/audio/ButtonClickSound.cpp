/*
 * Connects the button and the toggle on its own object to the scene's click sound. The controller
 * is looked up once, at start, so one that appears later is not picked up.
 */
#include "toolkit/audio/ButtonClickSound.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "toolkit/audio/ButtonSoundsController.h"

namespace toolkit {

void ButtonClickSound::Visit(engine::FieldVisitor& v) { engine::Field(v, "collectButton", collectButton); }

void ButtonClickSound::OnStart() {
    ButtonSoundsController* controller = ButtonSoundsController::Instance();
    if (!controller) return;
    engine::Ref<ButtonSoundsController> ref(controller);
    // Owned by this component, so a destroyed button drops its listener.
    if (auto* button = Owner().GetComponent<engine::Button>())
        button->onClick.AddListener(this, [ref] {
            // Resolved at each click, because the controller may be destroyed before the button
            // is.
            if (ButtonSoundsController* c = ref.Get()) c->OnButtonClick();
        });
    // Not an else: an object with both components gets both listeners. The new value is ignored,
    // so switching on and off sound alike.
    if (auto* toggle = Owner().GetComponent<engine::Toggle>())
        toggle->onValueChanged.Add(this, [ref](bool) {
            if (ButtonSoundsController* c = ref.Get()) c->OnButtonClick();
        });
}

}  // namespace toolkit

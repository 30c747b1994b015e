#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "game/ui/UIMenu.h"

namespace engine {
class Button;
}

namespace toolkit {
class TextWrapper;
}

namespace game {

// A yes/no question. Whoever shows it gives what confirming and cancelling
// do; the back key always counts as a cancel. The buttons are bound at
// creation (labelled "UIConfirmPopup.Confirm" / "UIConfirmPopup.Cancel" for
// tools). Each answer is given once: a second tap while the popup leaves does
// nothing more than hide it.
// Data: {"type": "UIConfirmPopup", "animator": "#:Animator", "confirmButton": "#Panel/Confirm:Button",
//        "cancelButton": "#Panel/Cancel:Button", "confirmButtonText": "#Panel/Confirm/Label:TextWrapper"}
class UIConfirmPopup : public UIMenu {
public:
    engine::Ref<engine::Button> confirmButton;
    engine::Ref<engine::Button> cancelButton;
    engine::Ref<toolkit::TextWrapper> confirmButtonText;
    std::function<void()> onConfirm;  // given at each show
    std::function<void()> onCancel;

    void Visit(engine::FieldVisitor& v) override;

    using UIMenu::Show;
    // Shows the popup; the cancel button only when there is a cancel callback.
    void Show(std::function<void()> confirm, std::function<void()> cancel);
    void Confirm();
    void Cancel();
    // Always takes the back key, as a cancel.
    bool OnBack() override;
    void ActiveCancelButton(bool active);
    void SetTextConfirmButton(const std::string& text);

protected:
    void OnCreate() override;
};

}  // namespace game

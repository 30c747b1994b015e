/*
 * Asks a question with one or two answers and runs the callback of the one chosen. Show stores
 * both callbacks for this showing, and Confirm or Cancel uses one up, drops the other and hides
 * the popup.
 */
#include "game/ui/UIConfirmPopup.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "toolkit/localization/TextWrapper.h"

namespace game {

void UIConfirmPopup::Visit(engine::FieldVisitor& v) {
    UIMenu::Visit(v);
    engine::Field(v, "confirmButton", confirmButton);
    engine::Field(v, "cancelButton", cancelButton);
    engine::Field(v, "confirmButtonText", confirmButtonText);
}

void UIConfirmPopup::OnCreate() {
    UIMenu::OnCreate();
    if (engine::Button* b = confirmButton.Get())
        b->onClick.AddListener(this, [this] { Confirm(); }, "UIConfirmPopup.Confirm");
    if (engine::Button* b = cancelButton.Get())
        b->onClick.AddListener(this, [this] { Cancel(); }, "UIConfirmPopup.Cancel");
}

void UIConfirmPopup::Show(std::function<void()> confirm, std::function<void()> cancel) {
    onConfirm = std::move(confirm);
    onCancel = std::move(cancel);
    // Tests the member, because the parameter has been moved from. An empty cancel callback hides
    // the button, though the back key still reaches Cancel.
    ActiveCancelButton(static_cast<bool>(onCancel));
    UIMenu::Show();
}

void UIConfirmPopup::Confirm() {
    // Taken, so that the answer is given once.
    std::function<void()> call = std::exchange(onConfirm, nullptr);
    // The other answer goes too, so a tap on cancel while the popup is leaving finds no callback
    // to run.
    onCancel = nullptr;
    if (call) call();
    Hide();
}

void UIConfirmPopup::Cancel() {
    std::function<void()> call = std::exchange(onCancel, nullptr);
    onConfirm = nullptr;
    // Runs before Hide, on a local copy, so the callback may replace or clear the members without
    // destroying itself.
    if (call) call();
    Hide();
}

bool UIConfirmPopup::OnBack() {
    Cancel();
    return true;
}

void UIConfirmPopup::ActiveCancelButton(bool active) {
    if (engine::Button* b = cancelButton.Get()) b->Owner().SetActive(active);
}

void UIConfirmPopup::SetTextConfirmButton(const std::string& text) {
    if (toolkit::TextWrapper* label = confirmButtonText.Get()) label->SetText(text);
}

}  // namespace game

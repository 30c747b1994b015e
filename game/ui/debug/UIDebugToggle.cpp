/*
 * Guards the debug panel with two flags: passwordLocked says whether the password is still needed,
 * and isVisible whether the panel is open. SetEnabled is the one place that turns these flags into
 * active nodes and toggle alpha, so a change of passwordLocked shows only after the next call to
 * it. ToggleClicked closes an open panel, opens an unlocked one, and otherwise counts taps until
 * the prompt may appear. SubmitPassword clears the lock and opens the panel again with its full
 * contents.
 */
#include "game/ui/debug/UIDebugToggle.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "toolkit/ui/UIHoldButton.h"
#include "toolkit/util/DebugPasswordSetting.h"
#include "toolkit/util/PasswordHash.h"

namespace game {

void UIDebugToggle::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "debugToggle", debugToggle);
    engine::Field(v, "nonLockedPanel", nonLockedPanel);
    engine::Field(v, "lockedPanel", lockedPanel);
    engine::Field(v, "passwordPanel", passwordPanel);
    engine::Field(v, "lockInEditor", lockInEditor);
    engine::Field(v, "tryOpenTapCount", tryOpenTapCount);
    engine::Field(v, "maxTryOpenDt", maxTryOpenDt);
    engine::Field(v, "holdUnlockButton", holdUnlockButton);
    engine::Field(v, "passInput", passInput);
    engine::Field(v, "passSumbitButton", passSumbitButton);
    engine::Field(v, "forceUnlockHideToggle", forceUnlockHideToggle);
}

void UIDebugToggle::OnCreate() {
    // Unlocked from the start only in the editor with lockInEditor off; every other combination
    // needs the password.
    passwordLocked = !(engine::Application::IsEditor() && !lockInEditor);
    if (passwordLocked) {
        std::string why;
        bool notSet = false;
        passwordSetting_ = toolkit::DebugPasswordSetting::Load(&why, &notSet);
        // A player's build has no setting: that is routine, not a fault to show.
        if (!passwordSetting_ && notSet)
            engine::Log::Info("Debug panel: locked, no password setting (" + why + ")", this);
        else if (!passwordSetting_)
            engine::Log::Warning("Debug panel: locked, no usable password setting (" + why + ")", this);
    }
    // Has to follow the choice of passwordLocked above, which decides whether the toggle is drawn.
    SetEnabled(false);

    engine::CanvasGroup* group = debugToggle.Get();
    if (auto* button = group ? group->Owner().GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener(this, [this] { ToggleClicked(); }, "UIDebugToggle.ToggleClicked");
    else
        engine::Log::Warning("Debug panel: debugToggle has no Button on its node: the panel cannot be opened", this);
    if (engine::Button* submit = passSumbitButton.Get())
        submit->onClick.AddListener(this, [this] { SubmitPassword(); }, "UIDebugToggle.SubmitPassword");
    // Ending the edit and pressing the button may both submit the same text. The second call
    // returns early, either because the lock is gone or because the text was just rejected.
    if (engine::InputField* input = passInput.Get())
        input->onEndEdit.Add(this, [this](const std::string&) { SubmitPassword(); });
    if (toolkit::UIHoldButton* hold = holdUnlockButton.Get())
        hold->onHold.AddListener(this, [this] { SetEnabled(true); }, "UIDebugToggle.Open");
}

void UIDebugToggle::SetEnabled(bool on) {
    // lockedPanel holds what the lock protects, so it appears only once unlocked, and
    // passwordPanel takes its place until then. nonLockedPanel opens in both cases.
    if (engine::SceneObject* part = lockedPanel.Get()) part->SetActive(on && !passwordLocked);
    if (engine::SceneObject* part = passwordPanel.Get()) part->SetActive(on && passwordLocked);
    if (engine::SceneObject* part = nonLockedPanel.Get()) part->SetActive(on);
    // The toggle is drawn while the panel is open. With the panel closed it is drawn only when
    // unlocked and forceUnlockHideToggle is off.
    if (engine::CanvasGroup* group = debugToggle.Get())
        group->alpha = on || (!passwordLocked && !forceUnlockHideToggle) ? 1.0f : 0.0f;
    isVisible = on;
}

void UIDebugToggle::ToggleClicked() {
    if (isVisible) {
        SetEnabled(false);
        return;
    }
    if (!passwordLocked) {
        SetEnabled(true);
        return;
    }
    const float now = engine::Time::RealTime();
    // The gap is measured from the previous tap, not the first. With 4 taps and 0.25 seconds, taps
    // at 0, 0.2, 0.4 and 0.6 open the prompt, while a pause of 0.3 makes the next tap number one.
    if (tryOpenCount == 0 || now - lastTryOpenTime > maxTryOpenDt)
        tryOpenCount = 1;
    else
        ++tryOpenCount;
    lastTryOpenTime = now;
    if (tryOpenCount >= tryOpenTapCount) {
        tryOpenCount = 0;  // the next try counts from the start again
        SetEnabled(true);
    }
}

void UIDebugToggle::SubmitPassword() {
    // Without a setting there is nothing to compare with, so no text can unlock the panel.
    if (!passwordLocked || !passwordSetting_) return;
    engine::InputField* input = passInput.Get();
    if (!input) return;
    const std::string& typed = input->text;
    if (typed.empty() || typed == lastRejected_) return;
    if (!toolkit::PasswordHash::Matches(*passwordSetting_, typed)) {
        lastRejected_ = typed;
        return;
    }
    passwordLocked = false;
    lastRejected_.clear();
    // typed refers to input->text and changes with this call, so any use of it has to come
    // earlier.
    input->SetText("");  // the typed password does not stay on screen or in memory
    SetEnabled(true);
}

}  // namespace game

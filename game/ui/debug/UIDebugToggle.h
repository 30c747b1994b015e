#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class CanvasGroup;
class InputField;
class SceneObject;
}  // namespace engine
namespace toolkit {
class UIHoldButton;
}

namespace game {

// Opens and closes the debug panel from a small toggle. In a player's build
// the panel is locked: a quick multi-tap on the (invisible) toggle or a long
// press on holdUnlockButton shows the password prompt, and the right password
// unlocks it until the application closes. Development runs (--dev) open it
// straight away unless lockInEditor.
//
// The password is never in the data: the toggle reads the salted hash of it
// from the debug password setting (toolkit::DebugPasswordSetting) at creation
// and compares the hash of the typed text with it. Without a readable
// setting the panel stays locked, with one warning.
// Data: {"type": "UIDebugToggle", "debugToggle": "#Toggle:CanvasGroup", "nonLockedPanel": "#Panel",
//        "lockedPanel": "#Panel/Actions", "passwordPanel": "#Panel/Password", "tryOpenTapCount": 4,
//        "maxTryOpenDt": 0.25, "lockInEditor": false, "forceUnlockHideToggle": false,
//        "holdUnlockButton": "#Hold:UIHoldButton", "passInput": "#Panel/Password/Input:InputField",
//        "passSumbitButton": "#Panel/Password/Submit:Button"}
// Wireable: ToggleClicked, SubmitPassword, Open, Close.
class UIDebugToggle : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> debugToggle;  // with a Button on its node
    engine::Ref<engine::SceneObject> nonLockedPanel;
    engine::Ref<engine::SceneObject> lockedPanel;
    engine::Ref<engine::SceneObject> passwordPanel;
    bool lockInEditor = false;
    int tryOpenTapCount = 4;
    float maxTryOpenDt = 0.25f;
    engine::Ref<toolkit::UIHoldButton> holdUnlockButton;  // optional
    engine::Ref<engine::InputField> passInput;
    engine::Ref<engine::Button> passSumbitButton;          // optional
    bool forceUnlockHideToggle = false;

    // Run-time state.
    bool passwordLocked = true;
    float lastTryOpenTime = 0.0f;  // real time of the last counted tap
    int tryOpenCount = 0;
    bool isVisible = false;

    void Visit(engine::FieldVisitor& v) override;

    void SetEnabled(bool on);
    void Open() { SetEnabled(true); }
    void Close() { SetEnabled(false); }
    void ToggleClicked();
    // Unlocks when the typed text is the password; a wrong one changes nothing.
    void SubmitPassword();
    // Whether a well-formed password setting was read.
    bool HasPasswordSetting() const { return passwordSetting_.has_value(); }

protected:
    void OnCreate() override;

private:
    std::optional<std::string> passwordSetting_;  // the setting line: salt and hash, never the password
    std::string lastRejected_;                    // skips hashing the same wrong text twice
};

}  // namespace game

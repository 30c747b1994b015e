#pragma once

#include "engine/core/Object.h"
#include "game/ui/UIMenu.h"

namespace engine {
class SceneObject;
class Toggle;
}  // namespace engine
namespace toolkit {
class TextWrapper;
}

namespace game {

// The settings popup over the main menu: the vibration and sound switches
// (shown from the save file, each tap saved and applied at once), the app's
// version, and the privacy-consent button when consent applies to the player.
// Close asks for an interstitial; hiding is the close button's other call.
// Wireable: ShowGdpr, Close, InitVibrate, InitSounds.
class UISettings : public UIMenu {
public:
    engine::Ref<toolkit::TextWrapper> version;  // optional
    engine::Ref<engine::Toggle> vibrationToggle;  // optional
    engine::Ref<engine::Toggle> soundsToggle;     // optional
    engine::Ref<engine::Toggle> toggleSettings;   // not driven by the code
    engine::Ref<engine::SceneObject> gdprButton;

    void Visit(engine::FieldVisitor& v) override;

    void OnSetup() override;
    void Show() override;
    void InitVibrate();
    void InitSounds();
    void ToggleVibrate(bool on);
    void ToggleAudio(bool on);
    void GdprApplicabilityCallback(bool applicable);
    void ShowGdpr();
    void Close();

private:
    bool subscribed_ = false;
};

}  // namespace game

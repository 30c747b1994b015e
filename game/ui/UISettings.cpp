/*
 * Shows the saved switches, the version and the consent button, and passes taps on to AppSettings
 * and the publisher services. OnSetup connects the toggles once; each Show then reads their
 * positions afresh from AppSettings, and a tap travels the other way through ToggleVibrate or
 * ToggleAudio. The consent button waits for an answer that arrives by callback.
 */
#include "game/ui/UISettings.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Toggle.h"
#include "game/app/AppSettings.h"
#include "game/services/PublisherServices.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/util/VersionUtils.h"

namespace game {

void UISettings::Visit(engine::FieldVisitor& v) {
    UIMenu::Visit(v);
    engine::Field(v, "version", version);
    engine::Field(v, "vibrationToggle", vibrationToggle);
    engine::Field(v, "soundsToggle", soundsToggle);
    engine::Field(v, "toggleSettings", toggleSettings);
    engine::Field(v, "gdprButton", gdprButton);
}

void UISettings::OnSetup() {
    // A second setup would add the handlers again, and each tap would then be saved twice.
    if (subscribed_) return;
    subscribed_ = true;
    if (engine::Toggle* t = vibrationToggle.Get()) t->onValueChanged.Add(this, [this](bool on) { ToggleVibrate(on); });
    if (engine::Toggle* t = soundsToggle.Get()) t->onValueChanged.Add(this, [this](bool on) { ToggleAudio(on); });
}

void UISettings::Show() {
    UIMenu::Show();
    InitVibrate();
    InitSounds();
    if (toolkit::TextWrapper* text = version.Get()) {
        toolkit::LocalizationManager* loc = toolkit::LocalizationManager::Instance();
        const std::string name = toolkit::VersionUtils::GetVersionLongName();
        // Without a localization manager the bare version name is shown, with no surrounding text.
        text->SetText(loc ? loc->LocalizeFormat("version_n", {name}) : name);
    }
    // The answer may come after this screen is gone, so the callback holds a Ref and tests it.
    // Until then the consent button stays as it was.
    engine::Ref<UISettings> self = this;
    PublisherServices::Instance().IsConsentApplicable([self](bool applicable) {
        if (UISettings* settings = self.Get()) settings->GdprApplicabilityCallback(applicable);
    });
}

// Toggles set from code stay quiet, so showing the saved switch writes nothing back.
void UISettings::InitVibrate() {
    AppSettings* settings = AppSettings::Instance();
    // With either the toggle or the settings absent, the switch keeps the position it had.
    if (engine::Toggle* t = vibrationToggle.Get(); t && settings) t->SetIsOn(settings->VibrationsEnabled());
}

void UISettings::InitSounds() {
    AppSettings* settings = AppSettings::Instance();
    if (engine::Toggle* t = soundsToggle.Get(); t && settings) t->SetIsOn(settings->AudioEnabled());
}

void UISettings::ToggleVibrate(bool on) {
    // Without an AppSettings instance the tap moves the switch but nothing is stored.
    if (AppSettings* settings = AppSettings::Instance()) settings->SetVibrationsEnabled(on);
}

void UISettings::ToggleAudio(bool on) {
    if (AppSettings* settings = AppSettings::Instance()) settings->SetAudioEnabled(on);
}

void UISettings::GdprApplicabilityCallback(bool applicable) {
    // Sets the button both ways, so a later answer of false hides a button shown earlier.
    if (engine::SceneObject* button = gdprButton.Get()) button->SetActive(applicable);
}

void UISettings::ShowGdpr() { PublisherServices::Instance().ShowConsentSettings(); }

void UISettings::Close() { PublisherServices::Instance().ShowInterstitial(); }

}  // namespace game

/*
 * Carries the player's sound and vibration choices between the save record and the managers that
 * act on them. AwakeInstance runs Apply, which pushes the stored values out; each setter changes
 * the live manager first, then stores the value and saves. Without a saved-data controller the
 * setters still act for the session, but nothing is kept.
 */
#include "game/app/AppSettings.h"

#include "game/app/SavedDataController.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/haptics/VibrationManager.h"

namespace game {

AppSettings::AppSettings(const AppSettings& other)
    : toolkit::UniqueInstance<AppSettings>(other),
      savedDataController(other.savedDataController),
      audioManager(other.audioManager) {}

void AppSettings::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "savedDataController", savedDataController);
    engine::Field(v, "audioManager", audioManager);
}

void AppSettings::AwakeInstance() { Apply(); }

// The first read through GetSavedData may load the save file. One stored sound flag drives all
// three audio switches.
void AppSettings::Apply() {
    toolkit::VibrationManager::Enabled = VibrationsEnabled();
    if (toolkit::AudioManager* audio = audioManager.Get()) {
        const bool on = AudioEnabled();
        audio->Setup(on, on, on);
    }
}

bool AppSettings::VibrationsEnabled() {
    SavedDataController* saved = savedDataController.Get();
    // Without a controller the answer is the value of a freshly constructed record: vibration on,
    // and for AudioEnabled sound off.
    return saved ? saved->GetSavedData().vibrationEnabled : SavedData{}.vibrationEnabled;
}

void AppSettings::SetVibrationsEnabled(bool enabled) {
    toolkit::VibrationManager::Enabled = enabled;
    if (SavedDataController* saved = savedDataController.Get()) {
        saved->GetSavedData().vibrationEnabled = enabled;
        saved->SaveData();
    }
}

bool AppSettings::AudioEnabled() {
    SavedDataController* saved = savedDataController.Get();
    return saved ? saved->GetSavedData().soundEnabled : SavedData{}.soundEnabled;
}

void AppSettings::SetAudioEnabled(bool enabled) {
    if (toolkit::AudioManager* audio = audioManager.Get()) {
        audio->SetMasterEnabled(enabled);
        audio->SetSFXEnabled(enabled);
        audio->SetMusicEnabled(enabled);
    }
    if (SavedDataController* saved = savedDataController.Get()) {
        saved->GetSavedData().soundEnabled = enabled;
        saved->SaveData();
    }
}

}  // namespace game

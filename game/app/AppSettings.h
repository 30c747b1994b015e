#pragma once

#include "engine/core/Object.h"
#include "toolkit/util/UniqueInstance.h"

namespace toolkit {
class AudioManager;
}

namespace game {

class SavedDataController;

// Applies the player's sound and vibration settings, which live in the save
// file, on the vibration manager and the audio mixer's front end.
class AppSettings : public toolkit::UniqueInstance<AppSettings> {
public:
    engine::Ref<SavedDataController> savedDataController;
    engine::Ref<toolkit::AudioManager> audioManager;  // may be unset: then sound settings only save

    AppSettings() = default;
    AppSettings(const AppSettings& other);

    void Visit(engine::FieldVisitor& v) override;

    void Apply();

    bool VibrationsEnabled();
    void SetVibrationsEnabled(bool enabled);
    bool AudioEnabled();
    void SetAudioEnabled(bool enabled);

protected:
    void AwakeInstance() override;
};

}  // namespace game

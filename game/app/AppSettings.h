#pragma once

#include "engine/core/Object.h"
#include "toolkit/util/UniqueInstance.h"

namespace game {

class SavedDataController;

// Applies the player's sound and vibration settings, which live in the save
// file. The audio mixer front end joins with the audio work.
class AppSettings : public toolkit::UniqueInstance<AppSettings> {
public:
    engine::Ref<SavedDataController> savedDataController;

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

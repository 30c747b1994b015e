#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioListener;
class AudioMixer;
}  // namespace engine

namespace toolkit {

// Front end of the mixer for the settings: the master switch (the scene's
// listener), the music and effects groups (exposed volumes at 0 or -100 dB),
// and music playback with cross-fades.
class AudioManager : public engine::Component {
public:
    static constexpr float kOnDb = 0.0f;
    static constexpr float kOffDb = -100.0f;

    std::shared_ptr<engine::AudioMixer> mixer;
    engine::Ref<engine::AudioListener> listener;  // the scene's first listener when unset
    std::string sfxVolumeParamName = "SFXVolume";
    std::string musicVolumeParamName = "MusicVolume";

    AudioManager() = default;
    AudioManager(const AudioManager& other);

    void Visit(engine::FieldVisitor& v) override;

    // Master, then music, then effects.
    void Setup(bool masterEnabled, bool sfxEnabled, bool musicEnabled);
    void SetMasterEnabled(bool enabled);
    void SetMusicEnabled(bool enabled) { SetGroupEnabled(musicVolumeParamName, enabled); }
    void SetSFXEnabled(bool enabled) { SetGroupEnabled(sfxVolumeParamName, enabled); }
    void SetGroupEnabled(const std::string& paramName, bool enabled);

    void PlayMusic(engine::AudioSource* source);
    void StopCurrentMusic();
    // Starts `newSource` and fades the current music out as it fades in,
    // over `duration` seconds of game time; `newSource` is current at once.
    void CrossFadeMusic(engine::AudioSource* newSource, float duration);
    void StopCrossFade();

    engine::AudioSource* CurrentMusicSource() const { return currentMusicSource.Get(); }
    bool CrossFading() const { return crossFade_ != 0; }

private:
    engine::Routine CrossFade(engine::Ref<engine::AudioSource> previous, engine::Ref<engine::AudioSource> next,
                              float duration);
    engine::AudioListener* Listener();

    engine::Ref<engine::AudioSource> currentMusicSource;
    engine::RoutineId crossFade_ = 0;
};

}  // namespace toolkit

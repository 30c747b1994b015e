/*
 * Switches sound on and off and plays one current piece of music. The master switch acts on the
 * audio listener, while the music and effects switches write a decibel value to a named mixer
 * parameter. PlayMusic and CrossFadeMusic both stop a running fade first, so that two fades never
 * write volumes at the same time.
 */
#include "toolkit/audio/AudioManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"

namespace toolkit {

// Playback state is left out: a copy starts with no current music and no fade id, so it cannot
// stop a routine that the original started.
AudioManager::AudioManager(const AudioManager& other)
    : engine::Component(other),
      mixer(other.mixer),
      listener(other.listener),
      sfxVolumeParamName(other.sfxVolumeParamName),
      musicVolumeParamName(other.musicVolumeParamName) {}

void AudioManager::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "mixer", mixer);
    engine::Field(v, "listener", listener);
    engine::Field(v, "sfxVolumeParamName", sfxVolumeParamName);
    engine::Field(v, "musicVolumeParamName", musicVolumeParamName);
}

engine::AudioListener* AudioManager::Listener() {
    // The result is stored, so the scene is searched again only while the reference is unset.
    if (!listener.IsSet() && HasOwner())
        listener = GetScene().FindFirst<engine::AudioListener>(engine::Search{true, true});
    return listener.Get();
}

void AudioManager::Setup(bool masterEnabled, bool sfxEnabled, bool musicEnabled) {
    SetMasterEnabled(masterEnabled);
    SetMusicEnabled(musicEnabled);
    SetSFXEnabled(sfxEnabled);
}

void AudioManager::SetMasterEnabled(bool enabled) {
    if (engine::AudioListener* l = Listener()) l->SetEnabled(enabled);
}

void AudioManager::SetGroupEnabled(const std::string& paramName, bool enabled) {
    // In amplitude terms 0 dB is a gain of 1, and -100 dB is 10^(-100/20) = 0.00001, in effect
    // silence.
    if (mixer) mixer->SetFloat(paramName, enabled ? kOnDb : kOffDb);
}

void AudioManager::PlayMusic(engine::AudioSource* source) {
    StopCrossFade();
    // Runs before the null check, so PlayMusic(nullptr) simply stops the music.
    StopCurrentMusic();
    if (!source) return;
    // An earlier fade may have left this source at a partial volume.
    source->volume = 1.0f;
    source->Play();
    currentMusicSource = source;
}

void AudioManager::StopCurrentMusic() {
    if (engine::AudioSource* s = currentMusicSource.Get()) s->Stop();
    currentMusicSource.Reset();
}

void AudioManager::CrossFadeMusic(engine::AudioSource* newSource, float duration) {
    StopCrossFade();
    engine::Ref<engine::AudioSource> previous = currentMusicSource;
    currentMusicSource = newSource;
    if (!newSource) return;
    // Written as a negation so that NaN also takes this branch; zero would divide by zero in the
    // fade.
    if (!(duration > 0.0f)) {
        // Nothing to fade over: a plain switch.
        newSource->volume = 1.0f;
        newSource->Play();
        if (previous && previous != newSource) previous->Stop();
        return;
    }
    crossFade_ = StartRoutine(CrossFade(previous, newSource, duration));
}

void AudioManager::StopCrossFade() {
    if (crossFade_ != 0) StopRoutine(crossFade_);
    crossFade_ = 0;
}

engine::Routine AudioManager::CrossFade(engine::Ref<engine::AudioSource> previous,
                                        engine::Ref<engine::AudioSource> next, float duration) {
    if (next) next->Play();
    float t = 0.0f;
    while (t < duration) {
        // With a duration of 2, at t = 0.5 the old music is at 0.75 and the new at 0.25. When both
        // are the same source the second write wins, so it fades in from zero, and the check after
        // the loop keeps it playing.
        if (previous) previous->volume = 1.0f - t / duration;
        if (next) next->volume = t / duration;
        co_await engine::EndOfFrame();
        t += engine::Time::DeltaTime();
    }
    // The new music ends on full volume rather than on its last step.
    if (next) next->volume = 1.0f;
    if (previous && previous != next) previous->Stop();
    // Clears the id from inside, so CrossFading turns false when the fade finishes by itself.
    crossFade_ = 0;
}

}  // namespace toolkit

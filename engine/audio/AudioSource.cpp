/*
 * Starts and stops the voices of one source and works out its gain and speed; the audio system
 * does the mixing. Play and PlayOneShot put voices into state_, ForEachVoice hands them out, and
 * DropEndedVoices removes those marked as ended. Voices start only while the source is registered,
 * and non-looping ones only when AdmitVoice agrees.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

// Only the designer fields are copied. state_ starts fresh, so the copy is silent and unregistered
// until it is enabled itself.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      outputAudioMixerGroup(other.outputAudioMixerGroup),
      spatialBlend(other.spatialBlend),
      playOnAwake(other.playOnAwake),
      loop(other.loop),
      mute(other.mute),
      volume(other.volume),
      pitch(other.pitch) {}

AudioSource::~AudioSource() {
    // The system keeps raw pointers, so a source must leave its list before it dies.
    if (state_->registered) AudioSystem::Forget(this);
}

void AudioSource::Visit(FieldVisitor& v) {
    Field(v, "clip", clip);
    Field(v, "outputAudioMixerGroup", outputAudioMixerGroup);
    Field(v, "spatialBlend", spatialBlend);
    Field(v, "playOnAwake", playOnAwake);
    Field(v, "loop", loop);
    Field(v, "mute", mute);
    Field(v, "volume", volume);
    Field(v, "pitch", pitch);
}

void AudioSource::OnEnable() {
    if (!state_->registered) AudioSystem::Instance().Register(this);
    // Set before playing, because Play refuses an unregistered source.
    state_->registered = true;
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (state_->registered) AudioSystem::Forget(this);
    state_->registered = false;
}

// Mixing follows the clock from here too, so a scene driven without a
// backend (tests, tools) still hears its sounds move on and end.
void AudioSource::OnUpdate() { AudioSystem::Instance().Pump(); }

void AudioSource::Play() {
    if (!clip || !state_->registered) return;  // an inactive source cannot play
    State& s = *state_;
    // A restart replaces this source's own sound: only the others count against the limits.
    s.mainPlaying = false;
    AudioSystem& system = AudioSystem::Instance();
    // A refused restart still clears the main voice: the earlier sound does not carry on.
    if (!loop && !system.AdmitVoice(*clip)) {
        s.main = AudioVoice{};
        return;
    }
    // Serials grow with each voice, which lets AdmitVoice tell the oldest.
    s.main = AudioVoice{clip, 0.0, 1.0f, loop, false, system.NextVoiceSerial()};
    s.mainPlaying = true;
}

void AudioSource::Stop() {
    state_->mainPlaying = false;
    state_->main = AudioVoice{};
    state_->oneShots.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !state_->registered) return;
    AudioSystem& system = AudioSystem::Instance();
    // Asked before the size test below, since making room may remove a one-shot from this very
    // source.
    if (!system.AdmitVoice(*oneShot)) return;
    auto& shots = state_->oneShots;
    // New shots go to the back, so the first is the oldest.
    if (shots.size() >= kMaxOneShots) shots.erase(shots.begin());
    shots.push_back(AudioVoice{std::move(oneShot), 0.0, std::max(volumeScale, 0.0f), false, false,
                               system.NextVoiceSerial()});
}

bool AudioSource::IsPlaying() const { return state_->mainPlaying || !state_->oneShots.empty(); }

float AudioSource::PlaybackTime() const {
    const State& s = *state_;
    if (!s.mainPlaying || !s.main.clip || s.main.clip->SampleRate() <= 0) return 0.0f;
    // The position counts the clip's own frames: 11025 in a 22050 Hz clip is 0.5 seconds.
    return static_cast<float>(s.main.position / s.main.clip->SampleRate());
}

// Volume is held to 0 to 1, but a group boosted above 0 dB can lift the result past 1.
float AudioSource::EffectiveGain() const {
    if (mute) return 0.0f;
    float gain = std::clamp(volume, 0.0f, 1.0f);
    if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->Gain();
    return gain;
}

// Zero and negative pitches become the slowest speed, so a sound always moves forward.
float AudioSource::Speed() const { return std::clamp(pitch, kMinPitch, kMaxPitch); }

void AudioSource::DropEndedVoices() {
    State& s = *state_;
    if (s.mainPlaying && s.main.ended) {
        s.mainPlaying = false;
        // Resetting the voice also lets go of its clip.
        s.main = AudioVoice{};
    }
    std::erase_if(s.oneShots, [](const AudioVoice& v) { return v.ended; });
}

}  // namespace engine

#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"
#include "engine/render/ResetOnCopy.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

// Plays clips on its object: one main sound (Play/Stop, optionally looping)
// and any number of overlapping one-shots. Everything is heard flat (2D):
// the game has no positional sound, spatialBlend is kept for the data.
// Sound runs in real time, whatever the time scale. A source that is not
// active and enabled is silent: disabling it stops what it plays.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
    float spatialBlend = 0.0f;  // 0: 2D
    bool playOnAwake = true;    // plays `clip` each time it becomes active and enabled
    bool loop = false;
    bool mute = false;
    float volume = 1.0f;  // 0 to 1
    float pitch = 1.0f;   // playback speed: 2 plays an octave up in half the time

    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 8.0f;
    // One-shots beyond this many drop the oldest, so a stuck caller cannot grow a source for ever.
    static constexpr std::size_t kMaxOneShots = 32;

    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    void Visit(FieldVisitor& v) override;

    // Starts `clip` from the beginning (again, when it is playing).
    void Play();
    // Stops the main sound and every one-shot.
    void Stop();
    // Plays `oneShot` once on top of whatever plays, at volume x volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    // The main sound or a one-shot is still heard.
    bool IsPlaying() const;
    // Seconds into the main sound (0 when it is not playing).
    float PlaybackTime() const;

    // This source's gain before the listener: volume, mute and output group.
    float EffectiveGain() const;
    // Playback speed, clamped to what the mixer takes.
    float Speed() const;

    // Every voice heard now (the main sound first), for the mixer and the
    // voice limits; a voice marked ended goes at the next DropEndedVoices.
    template <class F>
    void ForEachVoice(F&& call) {
        State& s = *state_;
        if (s.mainPlaying) {
            s.main.looping = loop;  // a loop switched off lets the sound run out
            call(s.main);
        }
        for (AudioVoice& v : s.oneShots) call(v);
    }
    void DropEndedVoices();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    struct State {
        bool mainPlaying = false;
        AudioVoice main;
        std::vector<AudioVoice> oneShots;
        bool registered = false;
    };
    ResetOnCopy<State> state_;
};

}  // namespace engine

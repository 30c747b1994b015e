#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;
struct AudioVoice;

// Sums playing sources into an interleaved stereo float buffer at one output
// rate, resampling each clip (linear) by its rate and pitch. Needs no device:
// the audio system hands the result to whichever device is open.
//
// Every sound is flat (no panning), so mono clips are summed on one mono bus
// and spread to both sides once, at the end.
class SoftwareMixer {
public:
    // Voices heard at once at most; the quietest beyond it only move on in time.
    static constexpr std::size_t kMaxAudibleVoices = 24;

    explicit SoftwareMixer(int outputRate = 44100) : outputRate_(outputRate > 0 ? outputRate : 44100) {}

    int OutputRate() const { return outputRate_; }

    // Overwrites `stereo` (frames x 2) with every voice of `sources` at their
    // own gain times `masterGain`, clamped to [-1, 1]; the voices move on by
    // the length of the buffer, heard or not, and those that end are dropped.
    void Mix(std::span<AudioSource* const> sources, float masterGain, std::span<float> stereo);

    // Adds one voice of `clip` from `position` (clip frames, moved on): a mono
    // clip into `mono` (one float a frame), a stereo one into `stereo` (two).
    // Both spans hold the same number of frames. False once the clip has ended
    // (never for a loop).
    static bool MixVoice(const AudioClip& clip, double& position, float pitch, bool loop, float gain,
                         std::span<float> mono, std::span<float> stereo, int outputRate);

    static void Clamp(std::span<float> samples);
    // Clamped, full scale 32767. `out` has the size of `in`.
    static void ToInt16(std::span<const float> in, std::span<std::int16_t> out);

private:
    struct Heard {
        AudioVoice* voice;
        float gain;
        float speed;
    };

    int outputRate_;
    std::vector<float> mono_;
    std::vector<Heard> heard_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// No sound card: takes every frame on the real clock and drops it, so that
// sounds still play out and end (headless runs, machines without audio).
// Keeps the last block and the total it was given, for checks.
class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(int sampleRate = 44100) : sampleRate_(sampleRate) {}

    std::string Name() const override { return "none"; }
    int SampleRate() const override { return sampleRate_; }
    void Submit(std::span<const float> stereo) override;

    std::int64_t FramesSubmitted() const { return framesSubmitted_; }
    const std::vector<float>& LastBlock() const { return lastBlock_; }
    // Largest absolute sample of the last block.
    float LastPeak() const;

private:
    int sampleRate_;
    std::int64_t framesSubmitted_ = 0;
    std::vector<float> lastBlock_;
};

}  // namespace engine

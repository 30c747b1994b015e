#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/serial/Asset.h"

namespace engine {

// A sound held in memory as float PCM in [-1, 1], interleaved by channel
// (mono or stereo). Designers describe clips as data naming one of our
// synthesised sounds, {"type": "AudioClip", "synth": "coin"}; code and tests
// can also make them from samples. The name is the explicit one, else the
// last part of the asset's path.
class AudioClip : public Asset {
public:
    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<float> samples);

    // Designer fields: which synthesised sound, which take of it, and a gain
    // baked into the samples (balancing without touching every source).
    std::string synth;
    int variant = 0;
    float gain = 1.0f;

    void Visit(FieldVisitor& v) override;
    void AfterLoad(AssetProblems& problems) override;

    std::string Name() const;
    void SetName(std::string name);
    const std::string& DisplayName() const override { return displayName_; }

    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    int FrameCount() const { return channels_ > 0 ? static_cast<int>(samples_.size()) / channels_ : 0; }
    float Length() const { return sampleRate_ > 0 ? static_cast<float>(FrameCount()) / sampleRate_ : 0.0f; }
    const std::vector<float>& Samples() const { return samples_; }
    // The clip as heard at `rate` (linear resampling, played once: past the
    // last sample lies silence), made on first use and kept. The clip itself
    // when the rates agree.
    const std::vector<float>& SamplesAt(int rate) const;
    // One channel of one frame; a mono clip answers the same for both channels.
    float Sample(int frame, int channel) const {
        return samples_[static_cast<std::size_t>(frame) * channels_ + (channel < channels_ ? channel : 0)];
    }

private:
    std::string name_;
    std::string displayName_;
    int sampleRate_ = 0;
    int channels_ = 1;
    std::vector<float> samples_;
    mutable std::vector<float> resampled_;
    mutable int resampledRate_ = 0;
};

}  // namespace engine

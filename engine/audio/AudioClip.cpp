/*
 * Fills a clip with float PCM, either handed in or rendered from the designer fields, and serves
 * it at the rate a caller asks for. AfterLoad replaces the samples, so it also empties the
 * resampled copy that SamplesAt keeps; that copy holds one rate at a time. The display name is a
 * stored copy of what Name() works out, so whatever changes name_ has to refresh it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Synth.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

// Any channel count but 2 is taken as mono. Seven stereo samples are cut to six, which is three
// frames.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : sampleRate_(sampleRate), channels_(channels == 2 ? 2 : 1), samples_(std::move(samples)) {
    // A partial last frame cannot be played.
    samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
    SetName(std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<float> samples) {
    return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

void AudioClip::Visit(FieldVisitor& v) {
    Field(v, "name", name_);
    Field(v, "synth", synth);
    Field(v, "variant", variant);
    Field(v, "gain", gain);
}

void AudioClip::AfterLoad(AssetProblems& problems) {
    // Visit writes name_ directly, past SetName, so the stored display name is refreshed here.
    displayName_ = Name();
    // The negated range makes a NaN gain fail as well.
    if (!(gain >= 0.0f && gain <= 4.0f)) problems.Fail("gain", "a gain from 0 to 4");
    std::vector<float> samples;
    if (!Synth::Render(synth, variant, samples)) {
        std::string names;
        for (const std::string& n : Synth::Names()) names += (names.empty() ? "" : ", ") + n;
        problems.Fail("synth", "one of the synthesised sounds (" + names + "), got '" + synth + "'");
        return;
    }
    // A gain above 1 can push samples out of range: 0.5 at gain 4 would be 2 and is held at 1.
    for (float& s : samples) s = std::clamp(s * gain, -1.0f, 1.0f);
    sampleRate_ = Synth::kSampleRate;
    channels_ = 1;
    samples_ = std::move(samples);
    // The copy was made from the old samples. Rate 0 marks it as empty, since SamplesAt returns
    // before comparing a rate of 0.
    resampled_.clear();
    resampledRate_ = 0;
}

// The result refers to the clip's own storage: a later call with another rate overwrites the
// resampled copy an earlier caller may still hold.
const std::vector<float>& AudioClip::SamplesAt(int rate) const {
    if (rate == sampleRate_ || rate <= 0 || sampleRate_ <= 0) return samples_;
    if (rate == resampledRate_) return resampled_;
    const std::size_t length = static_cast<std::size_t>(FrameCount());
    // Clip frames per output frame. A 3-frame clip at 22050 Hz asked for at 44100 has step 0.5 and
    // gives 6 frames, at 0 to 2.5. The two loops below correct a frame count that rounding left
    // one off.
    const double step = static_cast<double>(sampleRate_) / rate;
    // Output frame k sounds the clip at k x step, while that is inside the clip.
    std::size_t frames = static_cast<std::size_t>(std::ceil(static_cast<double>(length) / step));
    while (frames > 0 && static_cast<double>(frames - 1) * step >= static_cast<double>(length)) --frames;
    while (static_cast<double>(frames) * step < static_cast<double>(length)) ++frames;
    const std::size_t channels = static_cast<std::size_t>(channels_);
    resampled_.resize(frames * channels);
    for (std::size_t k = 0; k < frames; ++k) {
        const double p = static_cast<double>(k) * step;
        const std::size_t i = static_cast<std::size_t>(p);
        const float t = static_cast<float>(p - static_cast<double>(i));
        for (std::size_t c = 0; c < channels; ++c) {
            const float a = samples_[i * channels + c];
            // The last frame blends towards silence: at position 2.5 of 3 frames it gives half of
            // sample 2.
            const float b = i + 1 < length ? samples_[(i + 1) * channels + c] : 0.0f;
            resampled_[k * channels + c] = a + (b - a) * t;
        }
    }
    resampledRate_ = rate;
    return resampled_;
}

std::string AudioClip::Name() const {
    if (!name_.empty()) return name_;
    const std::string& path = Path();
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void AudioClip::SetName(std::string name) {
    name_ = std::move(name);
    displayName_ = Name();
}

}  // namespace engine

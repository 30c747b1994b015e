#include "engine/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void SoftwareMixer::Mix(std::span<AudioSource* const> sources, float masterGain, std::span<float> stereo) const {
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    for (AudioSource* source : sources) source->MixInto(stereo, outputRate_, source->EffectiveGain() * masterGain);
    Clamp(stereo);
}

bool SoftwareMixer::MixVoice(const AudioClip& clip, double& position, float pitch, bool loop, float gain,
                             std::span<float> stereo, int outputRate) {
    const int length = clip.FrameCount();
    if (length == 0 || clip.SampleRate() <= 0 || outputRate <= 0) return false;
    const double step = static_cast<double>(clip.SampleRate()) / outputRate * pitch;
    const std::size_t frames = stereo.size() / 2;

    if (gain == 0.0f) {
        // Unheard: only the time passes.
        position += step * static_cast<double>(frames);
        if (position < length) return true;
        if (!loop) return false;
        position = std::fmod(position, static_cast<double>(length));
        return true;
    }

    const int channels = clip.Channels();
    const float* samples = clip.Samples().data();
    for (std::size_t f = 0; f < frames; ++f) {
        if (position >= length) {
            if (!loop) return false;
            position = std::fmod(position, static_cast<double>(length));
        }
        const int i = static_cast<int>(position);
        const float t = static_cast<float>(position - i);
        const int j = i + 1 < length ? i + 1 : (loop ? 0 : -1);
        for (int c = 0; c < 2; ++c) {
            const int ch = c < channels ? c : 0;
            const float a = samples[static_cast<std::size_t>(i) * channels + ch];
            const float b = j >= 0 ? samples[static_cast<std::size_t>(j) * channels + ch] : 0.0f;
            stereo[2 * f + c] += (a + (b - a) * t) * gain;
        }
        position += step;
    }
    return loop || position < length;
}

void SoftwareMixer::Clamp(std::span<float> samples) {
    for (float& s : samples) s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
}

void SoftwareMixer::ToInt16(std::span<const float> in, std::span<std::int16_t> out) {
    const std::size_t n = std::min(in.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) {
        const float s = std::isnan(in[i]) ? 0.0f : std::clamp(in[i], -1.0f, 1.0f);
        out[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
}

}  // namespace engine

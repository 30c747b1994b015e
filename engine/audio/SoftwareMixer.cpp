#include "engine/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioVoice.h"

namespace engine {

namespace {

// Linear resampling of frames whose both neighbours lie inside the clip:
// no branch in the loop, and positions from the start of the stretch so that
// no error builds up. The common steps (the clip at the output rate, or at
// half of it) read the samples in order.
void InterpolateMono(const float* samples, double position, double step, float gain, float* out, std::size_t n) {
    const double whole = std::floor(position);
    const float t0 = static_cast<float>(position - whole);
    const std::size_t i0 = static_cast<std::size_t>(whole);
    if (step == 1.0) {
        const float* a = samples + i0;
        for (std::size_t k = 0; k < n; ++k) out[k] += (a[k] + (a[k + 1] - a[k]) * t0) * gain;
        return;
    }
    if (step == 0.5 && (t0 == 0.0f || t0 == 0.5f)) {
        // Every other frame falls on a sample, the ones between halfway.
        const float* a = samples + i0;
        std::size_t k = 0;
        if (t0 == 0.5f && n > 0) {
            out[0] += (a[0] + (a[1] - a[0]) * 0.5f) * gain;
            ++a;
            k = 1;
        }
        for (; k + 1 < n; k += 2, ++a) {
            out[k] += a[0] * gain;
            out[k + 1] += (a[0] + (a[1] - a[0]) * 0.5f) * gain;
        }
        if (k < n) out[k] += a[0] * gain;
        return;
    }
    for (std::size_t k = 0; k < n; ++k) {
        const double p = position + static_cast<double>(k) * step;
        const std::size_t i = static_cast<std::size_t>(p);
        const float t = static_cast<float>(p - static_cast<double>(i));
        out[k] += (samples[i] + (samples[i + 1] - samples[i]) * t) * gain;
    }
}

void InterpolateStereo(const float* samples, double position, double step, float gain, float* out, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        const double p = position + static_cast<double>(k) * step;
        const std::size_t i = static_cast<std::size_t>(p);
        const float t = static_cast<float>(p - static_cast<double>(i));
        const float* a = samples + 2 * i;
        out[2 * k] += (a[0] + (a[2] - a[0]) * t) * gain;
        out[2 * k + 1] += (a[1] + (a[3] - a[1]) * t) * gain;
    }
}

// Written as selects so that loops of it compile to plain vector code (max,
// min, a mask): NaN becomes silence.
inline float ClampSample(float s) {
    const float low = s > -1.0f ? s : -1.0f;
    const float c = low < 1.0f ? low : 1.0f;
    return s == s ? c : 0.0f;
}

}  // namespace

void SoftwareMixer::Mix(std::span<AudioSource* const> sources, float masterGain, std::span<float> stereo) {
    const std::size_t frames = stereo.size() / 2;
    heard_.clear();
    bool anyStereo = false;
    for (AudioSource* source : sources) {
        const float gain = source->EffectiveGain() * masterGain;
        const float speed = source->Speed();
        source->ForEachVoice([&](AudioVoice& v) {
            heard_.push_back(Heard{&v, gain * v.volumeScale, speed});
            anyStereo = anyStereo || v.clip->Channels() == 2;
        });
    }
    if (heard_.empty() || anyStereo) std::fill(stereo.begin(), stereo.end(), 0.0f);
    if (heard_.empty()) return;  // silence needs no mixing
    mono_.assign(frames, 0.0f);
    if (heard_.size() > kMaxAudibleVoices) {
        // The loudest are heard; the rest keep time, so they still end when they would.
        std::nth_element(heard_.begin(), heard_.begin() + kMaxAudibleVoices, heard_.end(),
                         [](const Heard& a, const Heard& b) { return a.gain > b.gain; });
        for (auto it = heard_.begin() + kMaxAudibleVoices; it != heard_.end(); ++it) it->gain = 0.0f;
    }
    bool anyEnded = false;
    for (const Heard& h : heard_) {
        AudioVoice& v = *h.voice;
        if (!MixVoice(*v.clip, v.position, h.speed, v.looping, h.gain, mono_, stereo, outputRate_)) {
            v.ended = true;
            anyEnded = true;
        }
    }
    if (anyEnded)
        for (AudioSource* source : sources) source->DropEndedVoices();

    // The mono bus to both sides, clamped in the same pass.
    const float* mono = mono_.data();
    float* out = stereo.data();
    if (anyStereo) {
        for (std::size_t f = 0; f < frames; ++f) {
            out[2 * f] = ClampSample(out[2 * f] + mono[f]);
            out[2 * f + 1] = ClampSample(out[2 * f + 1] + mono[f]);
        }
    } else {
        for (std::size_t f = 0; f < frames; ++f) out[2 * f] = out[2 * f + 1] = ClampSample(mono[f]);
    }
}

bool SoftwareMixer::MixVoice(const AudioClip& clip, double& position, float pitch, bool loop, float gain,
                             std::span<float> mono, std::span<float> stereo, int outputRate) {
    const int length = clip.FrameCount();
    if (length == 0 || clip.SampleRate() <= 0 || outputRate <= 0) return false;
    const double step = static_cast<double>(clip.SampleRate()) / outputRate * pitch;
    const int channels = clip.Channels();
    const std::size_t frames = channels == 1 ? mono.size() : stereo.size() / 2;

    if (gain == 0.0f) {
        // Unheard: only the time passes.
        position += step * static_cast<double>(frames);
        if (position < length) return true;
        if (!loop) return false;
        position = std::fmod(position, static_cast<double>(length));
        return true;
    }

    if (!loop && pitch == 1.0f && channels == 1) {
        // A sound played once at its own speed reads the clip as converted to
        // the output rate, from the output frame it is on.
        const double at = position / step;
        const double k0 = std::floor(at);
        if (at == k0) {
            const std::vector<float>& converted = clip.SamplesAt(outputRate);
            const std::size_t start = static_cast<std::size_t>(k0);
            if (start >= converted.size()) return false;
            const std::size_t n = std::min(frames, converted.size() - start);
            const float* in = converted.data() + start;
            float* out = mono.data();
            for (std::size_t k = 0; k < n; ++k) out[k] += in[k] * gain;
            position = static_cast<double>(start + n) * step;
            return start + n < converted.size();
        }
    }

    const float* samples = clip.Samples().data();
    const double last = static_cast<double>(length - 1);
    std::size_t f = 0;
    while (f < frames) {
        if (position >= length) {
            if (!loop) return false;
            position = std::fmod(position, static_cast<double>(length));
        }
        // The stretch before the last sample, where both neighbours are in the clip.
        std::size_t n = 0;
        if (position < last) {
            n = std::min(frames - f, static_cast<std::size_t>(std::ceil((last - position) / step)));
            while (n > 0 && position + static_cast<double>(n - 1) * step >= last) --n;
        }
        if (n > 0) {
            if (channels == 1)
                InterpolateMono(samples, position, step, gain, mono.data() + f, n);
            else
                InterpolateStereo(samples, position, step, gain, stereo.data() + 2 * f, n);
            position += static_cast<double>(n) * step;
            f += n;
            continue;
        }
        // On the last sample: its right neighbour is the start for a loop, else silence.
        const int i = static_cast<int>(position);
        const float t = static_cast<float>(position - i);
        for (int c = 0; c < channels; ++c) {
            const float a = samples[static_cast<std::size_t>(i) * channels + c];
            const float b = loop ? samples[c] : 0.0f;
            const float v = (a + (b - a) * t) * gain;
            if (channels == 1)
                mono[f] += v;
            else
                stereo[2 * f + c] += v;
        }
        position += step;
        ++f;
    }
    return loop || position < length;
}

void SoftwareMixer::Clamp(std::span<float> samples) {
    for (float& s : samples) s = ClampSample(s);
}

void SoftwareMixer::ToInt16(std::span<const float> in, std::span<std::int16_t> out) {
    const std::size_t n = std::min(in.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) {
        const float s = std::isnan(in[i]) ? 0.0f : std::clamp(in[i], -1.0f, 1.0f);
        out[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
}

}  // namespace engine

/*
 * Synthesises short mono sound effects in code. Make and Render look a name up in the Sounds table
 * and run the recipe found there with the variant and a pitch factor derived from it. A recipe
 * opens a Track of fixed length, adds notes and filtered noise into it at chosen start times, and
 * ends with Finish, which scales the sum and gives the samples away. Noise comes from seeds
 * written in the recipes, not from a clock or a shared generator, so a name and variant give the
 * same samples on each call.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

constexpr float kRate = static_cast<float>(Synth::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;
// Largest absolute sample of a finished sound, a little under the 1.0 at which the software mixer
// clamps.
constexpr float kPeak = 0.8f;

// Bell is the only one with overtones of its own, mixed in Track::Note; the others are shaped from
// a single phase.
enum class Wave { Sine, Triangle, Square, Bell };

// Recipes fill this with designated initializers, which must follow the order of the fields here,
// so moving a field breaks them. Fields left out keep the defaults below.
struct NoteShape {
    float start = 0.0f;     // seconds
    float length = 0.1f;    // seconds
    float freq = 440.0f;    // Hz at the start
    float freqEnd = 0.0f;   // Hz at the end (0: no slide)
    // Counts only against the other parts of the same sound, since Finish rescales the sum.
    float amp = 0.5f;
    float decay = 0.1f;     // time constant of the fall, seconds
    float attack = 0.003f;  // seconds
    Wave wave = Wave::Sine;
    float wobble = 0.0f;       // vibrato rate, Hz (0: none)
    float wobbleDepth = 0.0f;  // vibrato depth, as a share of the pitch
};

// Follows the same initializer order rule as NoteShape. The low-pass coefficient is applied once
// per sample, so how dark a given tone sounds depends on the sample rate.
struct NoiseShape {
    float start = 0.0f;
    float length = 0.05f;
    float amp = 0.5f;
    float decay = 0.02f;
    float attack = 0.001f;
    float tone = 0.2f;      // low-pass coefficient at the start: small is dark, 1 is unfiltered
    float toneEnd = -1.0f;  // at the end (-1: same)
    bool bright = false;    // keep only what the low-pass removes (a hiss instead of a rumble)
    std::uint32_t seed = 1;
};

// A mono track being written: notes and noise are added into it.
class Track {
public:
    // The extra sample makes up for the truncation and keeps the track from being empty. The
    // length should cover the latest start plus length in the recipe, because anything past it is
    // cut off before its fade.
    explicit Track(float seconds) : samples_(static_cast<std::size_t>(seconds * kRate) + 1, 0.0f) {}

    // Adds one note on top of what the track already holds, so the order of calls in a recipe
    // doesn't matter beyond float rounding.
    void Note(const NoteShape& n) {
        const int first = static_cast<int>(n.start * kRate);
        const int count = static_cast<int>(n.length * kRate);
        float phase = 0.0f, bellPhase = 0.0f, bellPhase2 = 0.0f;
        for (int k = 0; k < count; ++k) {
            const std::size_t at = static_cast<std::size_t>(first + k);
            if (at >= samples_.size()) break;
            const float t = k / kRate;
            // Progress through the note, from 0 to just under 1. A slide from 110 to 40 Hz is at
            // about 66 Hz halfway, the geometric mean, not at 75.
            const float u = static_cast<float>(k) / count;
            // Slides move by ratio, as the ear hears pitch.
            float f = n.freqEnd > 0.0f ? n.freq * std::pow(n.freqEnd / n.freq, u) : n.freq;
            if (n.wobble > 0.0f) f *= 1.0f + n.wobbleDepth * std::sin(kTwoPi * n.wobble * t);
            // The phase is summed step by step because the pitch may change on each sample.
            // Computing it as pitch times time would make slides and vibrato run to wrong
            // frequencies.
            phase += kTwoPi * f / kRate;
            float v = 0.0f;
            switch (n.wave) {
                case Wave::Sine: v = std::sin(phase); break;
                // The arcsine folds the phase into a straight rise and fall between -pi/2 and
                // pi/2, and the factor 2/pi brings that to -1 to 1.
                case Wave::Triangle: v = 2.0f / 3.14159265f * std::asin(std::sin(phase)); break;
                case Wave::Square: v = std::tanh(3.0f * std::sin(phase)) * 0.8f; break;  // rounded, less harsh
                case Wave::Bell:
                    // The overtones lie at 2.76 and 5.4 times the pitch, not at whole multiples,
                    // which gives the metallic ring. They keep phases of their own so that they
                    // follow slides too.
                    bellPhase += kTwoPi * f * 2.76f / kRate;
                    bellPhase2 += kTwoPi * f * 5.4f / kRate;
                    // The overtones' own falls multiply with the envelope's, so they fade first.
                    // With a decay of 0.12 s the base tone has that time constant, the first
                    // overtone about 0.034 s and the second 0.02 s.
                    v = std::sin(phase) + 0.5f * std::sin(bellPhase) * std::exp(-t / (n.decay * 0.4f)) +
                        0.25f * std::sin(bellPhase2) * std::exp(-t / (n.decay * 0.2f));
                    break;
            }
            samples_[at] += v * n.amp * Envelope(t, n.length, n.attack, n.decay);
        }
    }

    void Noise(const NoiseShape& n) {
        const int first = static_cast<int>(n.start * kRate);
        const int count = static_cast<int>(n.length * kRate);
        // Spreads neighbouring seeds apart, so that 11 and 12 don't start the generator from
        // nearly equal states. Unsigned arithmetic wraps, which both this line and the generator
        // step rely on.
        std::uint32_t state = n.seed * 747796405u + 2891336453u;
        float low = 0.0f;
        for (int k = 0; k < count; ++k) {
            const std::size_t at = static_cast<std::size_t>(first + k);
            if (at >= samples_.size()) break;
            state = state * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly: 0 to 16777215 divided by 8388608, less 1, gives
            // -1 up to just under 1.
            const float white = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
            const float u = static_cast<float>(k) / count;
            const float tone = n.toneEnd >= 0.0f ? n.tone + (n.toneEnd - n.tone) * u : n.tone;
            // One-pole low-pass: at a tone of 0.2 the value moves a fifth of the way to the new
            // noise sample. The clamp matters because recipes may scale the tone past 1, where the
            // filter would overshoot. At exactly 1 it passes the noise through, and a bright noise
            // would be silent.
            low += (white - low) * std::clamp(tone, 0.001f, 1.0f);
            const float v = n.bright ? white - low : low;
            const float t = k / kRate;
            samples_[at] += v * n.amp * Envelope(t, n.length, n.attack, n.decay);
        }
    }

    // Scales to the common peak so that every sound starts equally loud.
    std::vector<float> Finish() {
        // A silent track keeps a peak of 0 and is left unscaled, which avoids dividing by zero.
        float peak = 0.0f;
        for (float s : samples_) peak = std::max(peak, std::fabs(s));
        if (peak > 0.0f)
            for (float& s : samples_) s *= kPeak / peak;
        // Moves the samples out, so Finish must be the last call on a track.
        return std::move(samples_);
    }

private:
    // A short rise, an exponential fall and a 5 ms fade at the end, so that
    // no note starts or stops with a click.
    static float Envelope(float t, float length, float attack, float decay) {
        // Rise and fall both run from the start of the note. An attack of 0.18 s with a decay of
        // 0.3 s therefore tops out at about 0.55, not 1. An attack of 0 begins at full level.
        float e = attack > 0.0f && t < attack ? t / attack : 1.0f;
        e *= std::exp(-t / std::max(decay, 0.0005f));
        const float tail = length - t;
        // For a note of 0.1 s, the level at 0.098 s is multiplied by 0.002 / 0.005 = 0.4. Notes
        // shorter than 5 ms would lie wholly inside this fade.
        if (tail < 0.005f) e *= std::max(tail, 0.0f) / 0.005f;
        return e;
    }

    std::vector<float> samples_;
};

// Frequency ratio for a number of equal-tempered semitones: 12 gives 2, -12 gives 0.5, 0 gives 1.
float Semitones(int n) { return std::pow(2.0f, n / 12.0f); }

// Notes by name, fourth octave around A4 = 440 Hz.
constexpr float C4 = 261.63f, E4 = 329.63f, F4 = 349.23f, Fs4 = 369.99f, G4 = 392.0f, Eb4 = 311.13f,
                Bb3 = 233.08f;
constexpr float C5 = 523.25f, Eb5 = 622.25f, E5 = 659.25f, G5 = 783.99f, C6 = 1046.5f, D6 = 1174.66f,
                E6 = 1318.51f, G6 = 1567.98f, C7 = 2093.0f, B6 = 1975.53f, E7 = 2637.02f;

using Recipe = std::function<std::vector<float>(int variant, float transpose)>;

// One table entry: the name callers ask for and the function that renders it.
struct Sound {
    const char* name;
    Recipe make;
};

// Two notes a fourth apart. The second enters at 30 ms, just as the first begins its 5 ms closing
// fade, so they join without a gap.
std::vector<float> Coin(int, float x) {
    Track t(0.13f);
    t.Note({.start = 0.0f, .length = 0.035f, .freq = B6 * x, .amp = 0.5f, .decay = 0.03f, .wave = Wave::Square});
    t.Note({.start = 0.03f, .length = 0.1f, .freq = E7 * x, .amp = 0.6f, .decay = 0.035f});
    return t.Finish();
}

// A rising major chord. Each bell rings for 0.3 s but the next starts after 0.06 s, so the three
// overlap.
std::vector<float> PickupUp(int, float x) {
    Track t(0.46f);
    const float notes[] = {C6, E6, G6};
    for (int i = 0; i < 3; ++i)
        t.Note({.start = 0.06f * i, .length = 0.3f, .freq = notes[i] * x, .amp = 0.5f, .decay = 0.12f, .wave = Wave::Bell});
    return t.Finish();
}

std::vector<float> PickupDown(int, float x) {
    Track t(0.46f);
    const float notes[] = {G5, Eb5, C5};
    // Each note also sags to 0.94 of its pitch, about a semitone.
    for (int i = 0; i < 3; ++i)
        t.Note({.start = 0.07f * i, .length = 0.3f, .freq = notes[i] * x, .freqEnd = notes[i] * x * 0.94f,
                .amp = 0.5f, .decay = 0.1f, .wave = Wave::Triangle});
    return t.Finish();
}

std::vector<float> Thud(int variant, float x) {
    Track t(0.3f);
    t.Note({.length = 0.3f, .freq = 110.0f * x, .freqEnd = 40.0f * x, .amp = 1.0f, .decay = 0.08f, .attack = 0.002f});
    // A negative variant wraps when added to the unsigned seed, which still gives a valid seed.
    t.Noise({.length = 0.05f, .amp = 0.5f, .decay = 0.015f, .tone = 0.15f, .seed = 11u + variant});
    return t.Finish();
}

std::vector<float> SlotSpin(int variant, float x) {
    // A reel ratcheting to a stop: clicks that slow down, over a low hum.
    Track t(1.5f);
    t.Note({.length = 1.5f, .freq = 90.0f * x, .freqEnd = 60.0f * x, .amp = 0.12f, .decay = 1.0f, .attack = 0.05f,
            .wave = Wave::Triangle});
    float gap = 0.035f;
    int k = 0;
    // The step adds the gap before stretching it, so clicks fall at 0, 35, 72.1 ms and so on, each
    // gap 6% longer. That makes 22 clicks, the last near 1.4 s, leaving room for its tail in the
    // track.
    for (float at = 0.0f; at < 1.45f; at += gap, gap *= 1.06f, ++k) {
        // With fewer than 50 clicks in a spin, neighbouring variants share no seed.
        t.Noise({.start = at, .length = 0.012f, .amp = 0.5f, .decay = 0.004f, .tone = 0.6f,
                 .seed = 100u + static_cast<std::uint32_t>(k + 50 * variant)});
        // The pitch cycles through 1400, 1600 and 1800 Hz before transposition.
        t.Note({.start = at, .length = 0.02f, .freq = (1400.0f + 200.0f * (k % 3)) * x, .amp = 0.35f, .decay = 0.006f,
                .attack = 0.001f, .wave = Wave::Square});
    }
    return t.Finish();
}

// Footsteps vary by take rather than by transposition: a little pitch and
// other noise, so a run of steps never sounds like one sample repeated.
float StepDetune(int variant) { return 1.0f + 0.04f * static_cast<float>((variant % 5 + 5) % 5 - 2); }

std::vector<float> Step(int variant, float) {
    // Variants 0 to 4 give 0.92, 0.96, 1.0, 1.04 and 1.08, then repeat. The double remainder keeps
    // negatives in range: -1 gives 1.08. The noise seed doesn't repeat with them, so take 5
    // differs from take 0.
    const float d = StepDetune(variant);
    Track t(0.1f);
    t.Noise({.length = 0.09f, .amp = 0.8f, .decay = 0.025f, .tone = 0.12f, .seed = 17u + 7919u * variant});
    t.Note({.length = 0.08f, .freq = 120.0f * d, .freqEnd = 70.0f * d, .amp = 0.6f, .decay = 0.02f});
    return t.Finish();
}

std::vector<float> StepHeel(int variant, float) {
    const float d = StepDetune(variant);
    Track t(0.07f);
    // Bright noise gives the sharp contact, where Step uses dark noise for a soft one.
    t.Noise({.length = 0.03f, .amp = 0.7f, .decay = 0.006f, .tone = 0.3f, .bright = true, .seed = 29u + 7919u * variant});
    t.Note({.length = 0.03f, .freq = 2600.0f * d, .amp = 0.3f, .decay = 0.008f, .attack = 0.0005f});
    t.Note({.length = 0.06f, .freq = 420.0f * d, .amp = 0.35f, .decay = 0.015f, .attack = 0.001f, .wave = Wave::Triangle});
    return t.Finish();
}

std::vector<float> LevelUp(int, float x) {
    Track t(0.66f);
    const float notes[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        // The last note is held longer and falls more slowly, so the run comes to rest on it.
        const bool last = i == 3;
        t.Note({.start = 0.08f * i, .length = last ? 0.4f : 0.14f, .freq = notes[i] * x, .amp = 0.45f,
                .decay = last ? 0.25f : 0.1f, .wave = Wave::Square});
    }
    return t.Finish();
}

std::vector<float> LevelDown(int, float x) {
    Track t(0.82f);
    const float notes[] = {G4, Eb4, C4};
    for (int i = 0; i < 3; ++i) {
        const bool last = i == 2;
        // Only the last note slides, down about two semitones; an end frequency of 0 keeps the
        // others level.
        t.Note({.start = 0.15f * i, .length = last ? 0.5f : 0.16f, .freq = notes[i] * x,
                .freqEnd = last ? notes[i] * x * 0.89f : 0.0f, .amp = 0.55f, .decay = last ? 0.3f : 0.12f,
                .wave = Wave::Triangle});
    }
    return t.Finish();
}

std::vector<float> Click(int variant, float x) {
    Track t(0.035f);
    // The shared 5 ms fade starts 3 ms into this 8 ms burst, so it shapes most of the sound.
    t.Noise({.length = 0.008f, .amp = 0.6f, .decay = 0.002f, .tone = 0.3f, .bright = true, .seed = 5u + variant});
    t.Note({.length = 0.03f, .freq = 1500.0f * x, .amp = 0.5f, .decay = 0.008f, .attack = 0.0005f});
    return t.Finish();
}

std::vector<float> Key(int, float x) {
    Track t(0.36f);
    // Two equal strikes 90 ms apart. The first still rings under the second, as its bell lasts
    // 0.25 s.
    for (float at : {0.0f, 0.09f}) {
        t.Note({.start = at, .length = 0.25f, .freq = C7 * x, .amp = 0.5f, .decay = 0.06f, .attack = 0.001f,
                .wave = Wave::Bell});
        t.Note({.start = at, .length = 0.2f, .freq = G6 * 2.0f * x, .amp = 0.25f, .decay = 0.04f, .attack = 0.001f});
    }
    return t.Finish();
}

std::vector<float> Checkpoint(int, float x) {
    Track t(0.75f);
    t.Note({.length = 0.5f, .freq = G5 * x, .amp = 0.5f, .decay = 0.2f, .wave = Wave::Bell});
    t.Note({.start = 0.12f, .length = 0.6f, .freq = D6 * x, .amp = 0.5f, .decay = 0.25f, .wave = Wave::Bell});
    return t.Finish();
}

std::vector<float> Door(int variant, float x) {
    // A gate swinging open: a swell of air and a rising sigh under it.
    Track t(0.46f);
    // The attack takes 0.18 s while the filter opens from 0.05 to 0.35, so the air grows louder
    // and brighter together.
    t.Noise({.length = 0.45f, .amp = 0.8f, .decay = 0.3f, .attack = 0.18f, .tone = 0.05f, .toneEnd = 0.35f,
             .seed = 41u + variant});
    t.Note({.start = 0.1f, .length = 0.35f, .freq = 300.0f * x, .freqEnd = 520.0f * x, .amp = 0.2f, .decay = 0.2f,
            .attack = 0.05f});
    return t.Finish();
}

std::vector<float> Victory(int, float x) {
    Track t(1.0f);
    const float run[] = {G4, C5, E5};
    for (int i = 0; i < 3; ++i)
        t.Note({.start = 0.12f * i, .length = 0.13f, .freq = run[i] * x, .amp = 0.45f, .decay = 0.12f,
                .wave = Wave::Triangle});
    // The held chord starts at 0.36 s, the fourth beat of the 0.12 s run. G5 leads, with C5 and E5
    // quieter beneath it.
    t.Note({.start = 0.36f, .length = 0.6f, .freq = G5 * x, .amp = 0.45f, .decay = 0.5f, .wave = Wave::Square});
    for (float chord : {C5, E5})
        t.Note({.start = 0.36f, .length = 0.6f, .freq = chord * x, .amp = 0.25f, .decay = 0.5f, .wave = Wave::Triangle});
    return t.Finish();
}

std::vector<float> GameOver(int, float x) {
    Track t(1.46f);
    // Falls by semitones, G4, Fs4, F4, and the long last note carries on from E4 to Eb4.
    const float notes[] = {G4, Fs4, F4};
    for (int i = 0; i < 3; ++i)
        t.Note({.start = 0.25f * i, .length = 0.24f, .freq = notes[i] * x, .amp = 0.5f, .decay = 0.2f,
                .wave = Wave::Triangle});
    t.Note({.start = 0.75f, .length = 0.7f, .freq = E4 * x, .freqEnd = Eb4 * x, .amp = 0.5f, .decay = 0.5f,
            .wave = Wave::Triangle});
    return t.Finish();
}

std::vector<float> Catch(int variant, float x) {
    // A snatch: a quick grab downward and a rustle.
    Track t(0.18f);
    t.Note({.length = 0.16f, .freq = 900.0f * x, .freqEnd = 260.0f * x, .amp = 0.7f, .decay = 0.08f,
            .wave = Wave::Square});
    t.Noise({.length = 0.1f, .amp = 0.35f, .decay = 0.04f, .tone = 0.3f, .seed = 61u + variant});
    return t.Finish();
}

std::vector<float> SlotWin(int, float x) {
    // Bells running up the major chord, then a ringing top and a sparkle over it.
    Track t(1.1f);
    const float run[] = {C5, E5, G5, C6, E6};
    for (int i = 0; i < 5; ++i)
        t.Note({.start = 0.065f * i, .length = 0.3f, .freq = run[i] * x, .amp = 0.4f, .decay = 0.12f,
                .wave = Wave::Bell});
    // Enters at 0.33 s, just after the fifth bell at 0.26 s, keeping roughly the spacing of the
    // run.
    t.Note({.start = 0.33f, .length = 0.75f, .freq = G6 * x, .amp = 0.4f, .decay = 0.35f, .wave = Wave::Bell});
    for (float chord : {C5, E5, G5})
        t.Note({.start = 0.33f, .length = 0.7f, .freq = chord * x, .amp = 0.16f, .decay = 0.4f, .wave = Wave::Triangle});
    const float sparkle[] = {C7, E7, G6 * 2.0f, E7};
    for (int i = 0; i < 4; ++i)
        t.Note({.start = 0.42f + 0.07f * i, .length = 0.12f, .freq = sparkle[i] * x, .amp = 0.14f, .decay = 0.04f,
                .attack = 0.001f});
    return t.Finish();
}

std::vector<float> SlotLose(int, float x) {
    // A sad trombone: three notes that sag, then a long one that falls and wobbles.
    Track t(1.25f);
    const float notes[] = {G4, Fs4, F4};
    for (int i = 0; i < 3; ++i)
        t.Note({.start = 0.2f * i, .length = 0.19f, .freq = notes[i] * x, .freqEnd = notes[i] * x * 0.97f,
                .amp = 0.5f, .decay = 0.3f, .attack = 0.04f, .wave = Wave::Square});
    // Slides six semitones down while the vibrato sways the pitch by 2.5% either way, six times a
    // second.
    t.Note({.start = 0.6f, .length = 0.62f, .freq = E4 * x, .freqEnd = Bb3 * x, .amp = 0.5f, .decay = 0.45f,
            .attack = 0.04f, .wave = Wave::Square, .wobble = 6.0f, .wobbleDepth = 0.025f});
    return t.Finish();
}

std::vector<float> Confetti(int variant, float x) {
    // A party popper: a dry pop, a puff of paper, then tinkles falling out of it.
    Track t(0.6f);
    t.Note({.length = 0.06f, .freq = 700.0f * x, .freqEnd = 180.0f * x, .amp = 0.8f, .decay = 0.025f, .attack = 0.001f});
    t.Noise({.length = 0.08f, .amp = 0.7f, .decay = 0.02f, .attack = 0.0005f, .tone = 0.5f, .bright = true,
             .seed = 71u + variant});
    t.Noise({.start = 0.02f, .length = 0.3f, .amp = 0.25f, .decay = 0.1f, .tone = 0.35f, .toneEnd = 0.1f,
             .bright = true, .seed = 73u + variant});
    const float tinkles[] = {E7, C7, G6 * 2.0f, D6 * 2.0f, C7, E6 * 2.0f};
    // Each tinkle is quieter than the one before, from 0.22 down to 0.12.
    for (int i = 0; i < 6; ++i)
        t.Note({.start = 0.05f + 0.075f * i, .length = 0.1f, .freq = tinkles[i] * x, .amp = 0.22f - 0.02f * i,
                .decay = 0.03f, .attack = 0.001f, .wave = Wave::Bell});
    return t.Finish();
}

std::vector<float> RoomUpgrade(int variant, float x) {
    // Two hammer knocks on wood, then a chime: the work is done.
    Track t(1.0f);
    for (int i = 0; i < 2; ++i) {
        const float at = 0.14f * i;
        t.Note({.start = at, .length = 0.09f, .freq = 190.0f * x, .freqEnd = 110.0f * x, .amp = 0.9f, .decay = 0.03f,
                .attack = 0.001f});
        // Variants step the seed by 3 and the two knocks by 1, so no knock shares its noise with a
        // neighbouring variant's.
        t.Noise({.start = at, .length = 0.04f, .amp = 0.6f, .decay = 0.01f, .attack = 0.0005f, .tone = 0.4f,
                 .seed = 83u + 3u * variant + i});
        t.Note({.start = at, .length = 0.05f, .freq = 1250.0f * x, .amp = 0.2f, .decay = 0.012f, .attack = 0.0005f,
                .wave = Wave::Triangle});
    }
    t.Note({.start = 0.34f, .length = 0.62f, .freq = C6 * x, .amp = 0.4f, .decay = 0.3f, .wave = Wave::Bell});
    t.Note({.start = 0.42f, .length = 0.56f, .freq = G6 * x, .amp = 0.32f, .decay = 0.28f, .wave = Wave::Bell});
    return t.Finish();
}

std::vector<float> GachaTick(int variant, float x) {
    // One notch of a prize wheel: a tick with a little pitch on it.
    Track t(0.045f);
    t.Noise({.length = 0.006f, .amp = 0.5f, .decay = 0.0015f, .attack = 0.0003f, .tone = 0.5f, .bright = true,
             .seed = 91u + variant});
    // The 0.3 ms attack, a tenth of the default, keeps the start of the tick hard.
    t.Note({.length = 0.04f, .freq = 2300.0f * x, .amp = 0.45f, .decay = 0.007f, .attack = 0.0003f, .wave = Wave::Triangle});
    return t.Finish();
}

std::vector<float> Whoosh(int variant, float x) {
    // Air rushing past: noise whose filter opens and closes again.
    Track t(0.5f);
    // The factor scales the filter here, as noise has no pitch to transpose. At two octaves up 0.3
    // becomes 1.2, which Track::Noise limits to 1.
    t.Noise({.length = 0.26f, .amp = 0.8f, .decay = 1.0f, .attack = 0.2f, .tone = 0.02f * x, .toneEnd = 0.3f * x,
             .seed = 97u + variant});
    // Takes over 20 ms before the opening part ends, with its filter near where that one arrives,
    // so the two pass as one gust.
    t.Noise({.start = 0.24f, .length = 0.25f, .amp = 0.8f, .decay = 0.07f, .tone = 0.3f * x, .toneEnd = 0.03f * x,
             .seed = 101u + variant});
    return t.Finish();
}

// Built on first use and never changed after, so pointers to its entries stay valid. A new sound
// needs its recipe and one entry here; Names and Find pick it up from the table.
const std::vector<Sound>& Sounds() {
    static const std::vector<Sound> sounds = {
        {"pickup_up", PickupUp},   {"pickup_down", PickupDown}, {"coin", Coin},     {"thud", Thud},
        {"slot_spin", SlotSpin},   {"step", Step},              {"step_heel", StepHeel}, {"level_up", LevelUp},
        {"level_down", LevelDown}, {"click", Click},            {"key", Key},       {"checkpoint", Checkpoint},
        {"door", Door},            {"victory", Victory},        {"game_over", GameOver}, {"catch", Catch},
        {"slot_win", SlotWin},     {"slot_lose", SlotLose},     {"confetti", Confetti}, {"room_upgrade", RoomUpgrade},
        {"gacha_tick", GachaTick}, {"whoosh", Whoosh},
    };
    return sounds;
}

// Exact, case-sensitive match by linear search; null if there is none. With duplicate names the
// first entry would win.
const Sound* Find(std::string_view name) {
    for (const Sound& s : Sounds())
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

// Copies the names once, in table order; the returned reference stays valid for later calls.
const std::vector<std::string>& Synth::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Sound& s : Sounds()) out.emplace_back(s.name);
        return out;
    }();
    return names;
}

bool Synth::Knows(std::string_view name) { return Find(name) != nullptr; }

// An unknown name returns false and leaves the samples as they were; a known one replaces them.
// Only the transposition is clamped: variant 30 plays at the pitch of 24, but its noise is still
// seeded from 30.
bool Synth::Render(std::string_view name, int variant, std::vector<float>& samples) {
    const Sound* sound = Find(name);
    if (!sound) return false;
    // Transpositions stay within two octaves either way.
    samples = sound->make(variant, Semitones(std::clamp(variant, -24, 24)));
    return true;
}

// Returns null for an unknown name. Variant 0 keeps the bare name and others add a suffix, so coin
// with variant 3 becomes coin_3 and the clips can be told apart.
std::shared_ptr<AudioClip> Synth::Make(std::string_view name, int variant) {
    std::vector<float> samples;
    if (!Render(name, variant, samples)) return nullptr;
    std::string clipName(name);
    if (variant != 0) clipName += "_" + std::to_string(variant);
    return AudioClip::FromSamples(std::move(clipName), kSampleRate, 1, std::move(samples));
}

}  // namespace engine

/*
 * Stands in for a phone's vibrator by writing each request to the log and turning it into one
 * camera shake. The three kinds of request are each reduced to a single length and strength, then
 * handed to Feel, which raises the shared onCameraShake callback if the debug setting is on.
 * Logging comes first and does not depend on that setting.
 */
#include "toolkit/haptics/DesktopVibrator.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "engine/platform/Log.h"

namespace toolkit {

namespace {
std::string Join(std::span<const std::int64_t> values) {
    std::string out;
    // The separator goes before each value but the first, so an empty span gives "[]".
    for (std::int64_t v : values) out += (out.empty() ? "" : ", ") + std::to_string(v);
    return "[" + out + "]";
}

// A pattern alternates waits and vibrations; only the vibrations are felt.
std::int64_t VibratingMs(std::span<const std::int64_t> pattern) {
    std::int64_t total = 0;
    // Odd entries are the vibrations: {0, 100, 50, 200} gives 100 + 200 = 300 ms. Negative entries
    // count as zero, so they cannot shorten the total.
    for (std::size_t i = 1; i < pattern.size(); i += 2) total += std::max<std::int64_t>(pattern[i], 0);
    return total;
}
}  // namespace

void DesktopVibrator::Feel(std::int64_t milliseconds, int amplitude) {
    if (!cameraShakeEnabled || milliseconds <= 0) return;
    // A negative amplitude means the device's default, 192, sent as about 0.75. It must be tested
    // before the clamp, which would turn -1 into 0.
    const int strength = amplitude < 0 ? kDefaultStrength : std::clamp(amplitude, 0, 255);
    onCameraShake(static_cast<float>(milliseconds) / 1000.0f, static_cast<float>(strength) / 255.0f);
}

void DesktopVibrator::Vibrate(std::int64_t milliseconds) {
    engine::Log::Info("Desktop vibrator: vibrate " + std::to_string(milliseconds) + " ms");
    Feel(milliseconds, -1);
}

void DesktopVibrator::Vibrate(std::span<const std::int64_t> pattern, int repeat) {
    engine::Log::Info("Desktop vibrator: pattern " + Join(pattern) + " repeat " + std::to_string(repeat));
    Feel(VibratingMs(pattern), -1);
}

void DesktopVibrator::Vibrate(const VibrationEffect& effect) {
    std::string line = "Desktop vibrator: " + effect.function + " " + Join(effect.timings) + " ms";
    if (!effect.amplitudes.empty()) {
        line += " at amplitude";
        for (int a : effect.amplitudes) line += " " + std::to_string(a);
    }
    engine::Log::Info(line);
    // Only a one-shot passes its own amplitude on. A waveform becomes one shake at the default
    // strength: timings {100, 50} with amplitudes last 150 ms, without them 50 ms.
    if (effect.function == "createOneShot" && !effect.timings.empty())
        Feel(effect.timings[0], effect.amplitudes.empty() ? -1 : effect.amplitudes[0]);
    else
        // A waveform without amplitudes is a wait/vibrate pattern; with them every step counts.
        Feel(effect.amplitudes.empty() ? VibratingMs(effect.timings)
                                       : std::accumulate(effect.timings.begin(), effect.timings.end(), std::int64_t{0}),
             -1);
}

void DesktopVibrator::Cancel() { engine::Log::Info("Desktop vibrator: cancel"); }

}  // namespace toolkit

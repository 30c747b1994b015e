#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace toolkit {

// A vibration effect as the platform's VibrationEffect class builds it:
// the factory method's name and its arguments.
struct VibrationEffect {
    std::string function;                 // "createOneShot", "createWaveform"
    std::vector<std::int64_t> timings;    // ms; one entry for a one-shot
    std::vector<int> amplitudes;          // 1 to 255, -1 the device's default; may be empty
    int repeat = -1;                      // index to repeat from, -1 once
};

// The phone's vibrator service as the platform bridge reaches it. On the
// phone it calls into the OS; on the desktop a stand-in plays it as a log
// line and, when asked, a camera shake.
class IAndroidVibrator {
public:
    virtual ~IAndroidVibrator() = default;

    // Build.VERSION.SDK_INT; empty when it cannot be read.
    virtual std::optional<int> SdkInt() = 0;
    // VibrationEffect.DEFAULT_AMPLITUDE.
    virtual int DefaultAmplitude() = 0;
    virtual bool HasVibrator() = 0;
    virtual bool HasAmplitudeControl() = 0;

    // The calls of SDK levels before 26.
    virtual void Vibrate(std::int64_t milliseconds) = 0;
    virtual void Vibrate(std::span<const std::int64_t> pattern, int repeat) = 0;
    // From SDK level 26.
    virtual void Vibrate(const VibrationEffect& effect) = 0;
    virtual void Cancel() = 0;
};

}  // namespace toolkit

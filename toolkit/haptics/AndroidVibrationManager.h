#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "toolkit/haptics/IAndroidVibrator.h"

namespace toolkit {

// Vibrations through the phone's vibrator service: effects from SDK level
// 26, the legacy calls before it (and when the level cannot be read). The
// service's answers are looked up once and cached. The vibrator is the
// desktop stand-in until a platform layer installs the real one.
class AndroidVibrationManager {
public:
    static constexpr int kEffectsSdk = 26;

    static void CreateOneShot(std::int64_t milliseconds);
    static void CreateOneShot(std::int64_t milliseconds, int amplitude);
    static void CreateWaveform(std::span<const std::int64_t> timings, int repeat);
    static void CreateWaveform(std::span<const std::int64_t> timings, std::span<const int> amplitudes, int repeat);
    static void OldVibrate(std::int64_t milliseconds);
    static void OldVibrate(std::span<const std::int64_t> pattern, int repeat);
    static void CreateVibrationEffect(const VibrationEffect& effect);

    static bool HasVibrator();
    static bool HasAmplituideControl();
    static void Cancel();
    static bool IsSupport() { return true; }
    // -1 when the level cannot be read.
    static int GetSDKInt();
    static int GetDefaultAmplitude();
    static const char* GetVibrationEffectClass() { return "android.os.VibrationEffect"; }

    // Installs the vibrator (null: back to the desktop stand-in) and forgets the cached answers.
    static void SetVibrator(std::shared_ptr<IAndroidVibrator> vibrator);
    static IAndroidVibrator& Vibrator();

private:
    static bool UsesEffects() { return GetSDKInt() >= kEffectsSdk; }

    static inline std::shared_ptr<IAndroidVibrator> vibrator_;
    static inline std::optional<int> sdkInt_;
    static inline std::optional<int> defaultAmplitude_;
    static inline std::optional<bool> hasVibrator_;
    static inline std::optional<bool> hasAmplitudeControl_;
};

}  // namespace toolkit

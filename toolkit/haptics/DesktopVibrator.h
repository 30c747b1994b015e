#pragma once

#include "engine/core/Event.h"
#include "toolkit/haptics/IAndroidVibrator.h"

namespace toolkit {

// The vibrator on a machine that has none: answers like a recent phone with
// amplitude control, logs each vibration and, when the debug setting is on,
// asks for a camera shake of the same length instead (VibrationCameraShake
// listens for it).
class DesktopVibrator : public IAndroidVibrator {
public:
    static constexpr int kSdkInt = 26;
    // What "the device's default" feels like on the shake, out of 255.
    static constexpr int kDefaultStrength = 192;

    // The debug setting: vibrations shake the camera.
    static inline bool cameraShakeEnabled = false;
    // seconds, strength 0 to 1
    static inline engine::Callback<float, float> onCameraShake;

    std::optional<int> SdkInt() override { return kSdkInt; }
    int DefaultAmplitude() override { return -1; }
    bool HasVibrator() override { return true; }
    bool HasAmplitudeControl() override { return true; }

    void Vibrate(std::int64_t milliseconds) override;
    void Vibrate(std::span<const std::int64_t> pattern, int repeat) override;
    void Vibrate(const VibrationEffect& effect) override;
    void Cancel() override;

private:
    static void Feel(std::int64_t milliseconds, int amplitude);
};

}  // namespace toolkit

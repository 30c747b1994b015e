/*
 * Sends each vibration request either as an effect or through the legacy calls, depending on the
 * SDK level. The static methods share one vibrator, made on first use, and optional fields that
 * keep each answer after its first query.
 */
#include "toolkit/haptics/AndroidVibrationManager.h"

#include "toolkit/haptics/DesktopVibrator.h"

namespace toolkit {

void AndroidVibrationManager::SetVibrator(std::shared_ptr<IAndroidVibrator> vibrator) {
    vibrator_ = std::move(vibrator);
    // These answers belong to the previous vibrator. A kept SDK level, for instance, could send
    // effects to a vibrator that only takes legacy calls.
    sdkInt_.reset();
    defaultAmplitude_.reset();
    hasVibrator_.reset();
    hasAmplitudeControl_.reset();
}

IAndroidVibrator& AndroidVibrationManager::Vibrator() {
    // Fetch the vibrator for each call instead of keeping the reference, since SetVibrator may
    // release the object.
    if (!vibrator_) vibrator_ = std::make_shared<DesktopVibrator>();
    return *vibrator_;
}

int AndroidVibrationManager::GetSDKInt() {
    // A failed read is cached as -1 as well, so it is not retried; -1 is below 26 and selects the
    // legacy calls.
    if (!sdkInt_) sdkInt_ = Vibrator().SdkInt().value_or(-1);
    return *sdkInt_;
}

int AndroidVibrationManager::GetDefaultAmplitude() {
    if (!defaultAmplitude_) defaultAmplitude_ = Vibrator().DefaultAmplitude();
    return *defaultAmplitude_;
}

bool AndroidVibrationManager::HasVibrator() {
    if (!hasVibrator_) hasVibrator_ = Vibrator().HasVibrator();
    return *hasVibrator_;
}

bool AndroidVibrationManager::HasAmplituideControl() {
    // Below level 26 the answer is false without asking the vibrator, and nothing is cached.
    if (!UsesEffects()) return false;
    if (!hasAmplitudeControl_) hasAmplitudeControl_ = Vibrator().HasAmplitudeControl();
    return *hasAmplitudeControl_;
}

void AndroidVibrationManager::Cancel() { Vibrator().Cancel(); }

void AndroidVibrationManager::CreateOneShot(std::int64_t milliseconds) {
    CreateOneShot(milliseconds, GetDefaultAmplitude());
}

void AndroidVibrationManager::CreateOneShot(std::int64_t milliseconds, int amplitude) {
    // The legacy call has no amplitude: at level 25, 40 ms at amplitude 200 becomes a plain 40 ms
    // vibration.
    if (!UsesEffects()) {
        OldVibrate(milliseconds);
        return;
    }
    CreateVibrationEffect({"createOneShot", {milliseconds}, {amplitude}, -1});
}

void AndroidVibrationManager::CreateWaveform(std::span<const std::int64_t> timings, int repeat) {
    if (!UsesEffects()) {
        OldVibrate(timings, repeat);
        return;
    }
    CreateVibrationEffect({"createWaveform", {timings.begin(), timings.end()}, {}, repeat});
}

void AndroidVibrationManager::CreateWaveform(std::span<const std::int64_t> timings, std::span<const int> amplitudes,
                                             int repeat) {
    // The legacy path keeps the timings and the repeat index but drops the amplitudes.
    if (!UsesEffects()) {
        OldVibrate(timings, repeat);
        return;
    }
    // Both lists go on as given; Android's createWaveform expects one amplitude per timing.
    CreateVibrationEffect(
        {"createWaveform", {timings.begin(), timings.end()}, {amplitudes.begin(), amplitudes.end()}, repeat});
}

void AndroidVibrationManager::OldVibrate(std::int64_t milliseconds) { Vibrator().Vibrate(milliseconds); }

void AndroidVibrationManager::OldVibrate(std::span<const std::int64_t> pattern, int repeat) {
    Vibrator().Vibrate(pattern, repeat);
}

// Does not check the SDK level itself; the methods above do that before they call it, and a direct
// caller must too.
void AndroidVibrationManager::CreateVibrationEffect(const VibrationEffect& effect) { Vibrator().Vibrate(effect); }

}  // namespace toolkit

/*
 * Throttles vibration requests and turns the accepted ones into one-shot calls with the length and
 * amplitude set for their type. The time and type of the last accepted request are shared static
 * state, and each new request is judged against them.
 */
#include "toolkit/haptics/VibrationManager.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "toolkit/haptics/AndroidVibrationManager.h"

namespace toolkit {

namespace {
// Shortest form of a float, "0.05" rather than "0.050000".
std::string Short(float value) {
    char buffer[32];
    // Nine or so characters of "%g" output fit the buffer easily, and snprintf would cut rather
    // than overrun.
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}
}  // namespace

std::string VibrationTypeName(VibrationType type) {
    switch (type) {
        case VibrationType::SMALL: return "SMALL";
        case VibrationType::MEDIUM: return "MEDIUM";
        case VibrationType::BIG: return "BIG";
    }
    return std::to_string(static_cast<int>(type));
}

void VibrationManager::Vibrate(VibrationType type) {
    if (!Enabled) {
        if (LogEnabled) engine::Log::Info("Vibration disabled");
        return;
    }
    const float elapsed = engine::Time::GameTime() - lastVibrationFrameTime_;
    // The comparison relies on the enum's numbers rising with strength. With a delay of 0.1, a
    // SMALL 0.05 after a MEDIUM is dropped, while a BIG passes.
    if (elapsed < MinDelay && static_cast<int>(lastVibrationType_) >= static_cast<int>(type)) {
        if (LogEnabled)
            engine::Log::Info("Vibration ignored (lower or equal type " + VibrationTypeName(type) + " / " +
                              VibrationTypeName(lastVibrationType_) + " and delay not done " + Short(elapsed) + ") ");
        return;
    }
    // Dropped requests return before this point, so a stream of them does not extend the waiting
    // time.
    lastVibrationFrameTime_ = engine::Time::GameTime();
    lastVibrationType_ = type;
    ++vibrationCount_;

    std::int64_t length = 0;
    int amplitude = -1;
    switch (type) {
        case VibrationType::SMALL: length = AndroidSmallLen, amplitude = AndroidSmallAmplitude; break;
        case VibrationType::MEDIUM: length = AndroidMediumLen, amplitude = AndroidMediumAmplitude; break;
        case VibrationType::BIG: length = AndroidBigLen, amplitude = AndroidBigAmplitude; break;
    }
    AndroidVibrationManager::CreateOneShot(length, amplitude);
    if (LogEnabled) engine::Log::Info("Vibrate " + VibrationTypeName(type));
}

void VibrationManager::ResetState() {
    // At game time 0 this makes the elapsed time 1, beyond the default MinDelay, so a first SMALL
    // is not dropped for equalling the SMALL set below.
    lastVibrationFrameTime_ = -1.0f;
    lastVibrationType_ = VibrationType::SMALL;
    vibrationCount_ = 0;
}

}  // namespace toolkit

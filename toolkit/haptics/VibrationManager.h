#pragma once

#include <cstdint>
#include <string>

#include "engine/serial/FieldVisitor.h"

namespace toolkit {

enum class VibrationType { SMALL = 0, MEDIUM = 1, BIG = 2 };

// Vibrations of three strengths with a throttle: within MinDelay of game
// time after the last one, a request no stronger than it is dropped; a
// stronger one always passes. Accepted requests go to the phone's vibrator
// (AndroidVibrationManager; on the desktop its stand-in).
class VibrationManager {
public:
    static inline bool Enabled = true;
    static inline float MinDelay = 0.1f;
    static inline std::int64_t AndroidSmallLen = 25;
    static inline int AndroidSmallAmplitude = 64;
    static inline std::int64_t AndroidMediumLen = 100;
    static inline int AndroidMediumAmplitude = 128;
    static inline std::int64_t AndroidBigLen = 300;
    static inline int AndroidBigAmplitude = -1;  // the platform's default amplitude
    static inline bool LogEnabled = true;

    static void Vibrate(VibrationType type);

    static float LastVibrationFrameTime() { return lastVibrationFrameTime_; }
    static VibrationType LastVibrationType() { return lastVibrationType_; }
    // Accepted vibrations since the last reset (for checks).
    static int VibrationCount() { return vibrationCount_; }
    // Back to the start of the process: no vibration yet.
    static void ResetState();

private:
    static inline float lastVibrationFrameTime_ = -1.0f;
    static inline VibrationType lastVibrationType_ = VibrationType::SMALL;
    static inline int vibrationCount_ = 0;
};

// "SMALL", "MEDIUM", "BIG", or the number of any other value.
std::string VibrationTypeName(VibrationType type);

}  // namespace toolkit

template <>
struct engine::EnumNames<toolkit::VibrationType> {
    static constexpr const char* names[] = {"SMALL", "MEDIUM", "BIG"};
    static constexpr EnumInfo Info() { return {names, 3}; }
};

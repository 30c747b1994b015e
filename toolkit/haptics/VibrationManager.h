#pragma once

#include <cstdint>

#include "engine/serial/FieldVisitor.h"

namespace toolkit {

enum class VibrationType { SMALL = 0, MEDIUM = 1, BIG = 2 };

// Vibrations of three strengths with a throttle: within MinDelay of the last
// one, a request no stronger than it is dropped. The desktop has no vibrator:
// an accepted request is only recorded.
class VibrationManager {
public:
    static inline bool Enabled = true;
    static inline float MinDelay = 0.1f;
    static inline std::int64_t AndroidSmallLen = 25;
    static inline int AndroidSmallAmplitude = 64;
    static inline std::int64_t AndroidMediumLen = 100;
    static inline int AndroidMediumAmplitude = 128;
    static inline std::int64_t AndroidBigLen = 300;
    static inline int AndroidBigAmplitude = -1;
    static inline bool LogEnabled = false;  // off on desktop: nothing to feel, nothing to log

    static void Vibrate(VibrationType type);

    // For checks: accepted vibrations since the last reset, and the last one.
    static int VibrationCount() { return vibrationCount_; }
    static VibrationType LastVibrationType() { return lastVibrationType_; }
    static void ResetState();

private:
    static inline float lastVibrationFrameTime_ = -1.0f;
    static inline VibrationType lastVibrationType_ = VibrationType::SMALL;
    static inline int vibrationCount_ = 0;
};

const char* VibrationTypeName(VibrationType type);

}  // namespace toolkit

template <>
struct engine::EnumNames<toolkit::VibrationType> {
    static constexpr const char* names[] = {"SMALL", "MEDIUM", "BIG"};
    static constexpr EnumInfo Info() { return {names, 3}; }
};

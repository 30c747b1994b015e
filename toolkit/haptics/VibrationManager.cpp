#include "toolkit/haptics/VibrationManager.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace toolkit {

const char* VibrationTypeName(VibrationType type) {
    switch (type) {
        case VibrationType::SMALL: return "SMALL";
        case VibrationType::MEDIUM: return "MEDIUM";
        case VibrationType::BIG: return "BIG";
    }
    return "UNKNOWN";
}

void VibrationManager::Vibrate(VibrationType type) {
    if (!Enabled) {
        if (LogEnabled) engine::Log::Info("Vibration disabled");
        return;
    }
    const float now = engine::Time::GameTime();
    const float elapsed = now - lastVibrationFrameTime_;
    if (elapsed < MinDelay && static_cast<int>(lastVibrationType_) >= static_cast<int>(type)) {
        if (LogEnabled)
            engine::Log::Info(std::string("Vibration ignored (lower or equal type ") + VibrationTypeName(type) + " / " +
                              VibrationTypeName(lastVibrationType_) + " and delay not done " +
                              std::to_string(elapsed) + ") ");
        return;
    }
    lastVibrationFrameTime_ = now;
    lastVibrationType_ = type;
    ++vibrationCount_;
    // No vibrator on the desktop: the accepted request is only recorded.
    if (LogEnabled) engine::Log::Info(std::string("Vibrate ") + VibrationTypeName(type));
}

void VibrationManager::ResetState() {
    lastVibrationFrameTime_ = -1.0f;
    lastVibrationType_ = VibrationType::SMALL;
    vibrationCount_ = 0;
}

}  // namespace toolkit

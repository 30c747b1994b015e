#include "toolkit/haptics/IosTapticManager.h"

#include <string>

#include "engine/platform/Log.h"

namespace toolkit {

namespace {
// No taptic engine here: nothing to feel, a line to read.
class NoTaptic : public IosTapticManager::ITaptic {
public:
    bool IsSupport() override { return false; }
    void Notification(IosTapticManager::NotificationFeedback feedback) override {
        // The std::string is needed because two C strings cannot be joined with +.
        engine::Log::Info(std::string("iOS haptics not on this device: notification ") + IosTapticManager::Name(feedback));
    }
    void Impact(IosTapticManager::ImpactFeedback feedback) override {
        engine::Log::Info(std::string("iOS haptics not on this device: impact ") + IosTapticManager::Name(feedback));
    }
    void Selection() override { engine::Log::Info("iOS haptics not on this device: selection"); }
};
}  // namespace

IosTapticManager::ITaptic& IosTapticManager::Taptic() {
    // Runs on first use and again after SetTaptic(nullptr), so the dereference below always has an
    // object. A later SetTaptic may destroy that object, so callers should not keep the reference.
    if (!taptic_) taptic_ = std::make_shared<NoTaptic>();
    return *taptic_;
}

const char* IosTapticManager::Name(NotificationFeedback feedback) {
    switch (feedback) {
        case NotificationFeedback::Success: return "Success";
        case NotificationFeedback::Warning: return "Warning";
        case NotificationFeedback::Error: return "Error";
    }
    // Reached only by a number cast to the enum that matches no enumerator.
    return "Unknown";
}

const char* IosTapticManager::Name(ImpactFeedback feedback) {
    switch (feedback) {
        case ImpactFeedback::Light: return "Light";
        case ImpactFeedback::Medium: return "Medium";
        case ImpactFeedback::Heavy: return "Heavy";
    }
    return "Unknown";
}

}  // namespace toolkit

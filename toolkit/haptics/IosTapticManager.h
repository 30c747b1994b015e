#pragma once

#include <memory>

namespace toolkit {

// iOS haptics, with the shape of the native plug-in of the iOS build. Every
// other platform gets a stand-in that reports no support and only logs.
class IosTapticManager {
public:
    enum class NotificationFeedback { Success = 0, Warning = 1, Error = 2 };
    enum class ImpactFeedback { Light = 0, Medium = 1, Heavy = 2 };

    // What the plug-in does.
    class ITaptic {
    public:
        virtual ~ITaptic() = default;
        virtual bool IsSupport() = 0;
        virtual void Notification(NotificationFeedback feedback) = 0;
        virtual void Impact(ImpactFeedback feedback) = 0;
        virtual void Selection() = 0;
    };

    static void Notification(NotificationFeedback feedback) { Taptic().Notification(feedback); }
    static void Impact(ImpactFeedback feedback) { Taptic().Impact(feedback); }
    static void Selection() { Taptic().Selection(); }
    static bool IsSupport() { return Taptic().IsSupport(); }

    // Null: back to the stand-in.
    static void SetTaptic(std::shared_ptr<ITaptic> taptic) { taptic_ = std::move(taptic); }
    static ITaptic& Taptic();

    static const char* Name(NotificationFeedback feedback);
    static const char* Name(ImpactFeedback feedback);

private:
    static inline std::shared_ptr<ITaptic> taptic_;
};

}  // namespace toolkit

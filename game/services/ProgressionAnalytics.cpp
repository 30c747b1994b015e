/*
 * Holds the one shared analytics object, created on first request and replaceable at run time.
 */
#include "game/services/ProgressionAnalytics.h"

#include "game/services/DesktopProgressionAnalytics.h"

namespace game {

namespace {
std::shared_ptr<ProgressionAnalytics>& Slot() {
    static std::shared_ptr<ProgressionAnalytics> analytics;
    return analytics;
}
}  // namespace

ProgressionAnalytics& ProgressionAnalytics::Instance() {
    // Tested on each call, so a null installed by SetInstance is replaced by a new desktop object
    // at the next use.
    if (!Slot()) Slot() = std::make_shared<DesktopProgressionAnalytics>();
    return *Slot();
}

void ProgressionAnalytics::SetInstance(std::shared_ptr<ProgressionAnalytics> analytics) {
    Slot() = std::move(analytics);
}

const char* ProgressionAnalytics::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    // Reached only by a value outside the enum, such as a cast 0.
    return "unknown";
}

}  // namespace game

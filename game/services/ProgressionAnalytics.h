#pragma once

#include <memory>
#include <optional>
#include <string>

namespace game {

// Where a level's progression event stands.
enum class ProgressionStatus { Start = 1, Complete = 2, Fail = 3 };

// The game-analytics SDK as the game calls it: the build name once, then
// progression events. The phone build puts the analytics library behind it;
// the desktop build uses DesktopProgressionAnalytics, which writes JSON lines.
class ProgressionAnalytics {
public:
    virtual ~ProgressionAnalytics() = default;

    virtual void SetBuild(const std::string& build) = 0;
    // `score` is given with complete and fail events.
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& name,
                                     std::optional<int> score = std::nullopt) = 0;

    // The analytics in use: the desktop ones unless others were installed.
    static ProgressionAnalytics& Instance();
    // Installs analytics (tests install a recording fake); null goes back to
    // fresh desktop ones.
    static void SetInstance(std::shared_ptr<ProgressionAnalytics> analytics);

    static const char* StatusName(ProgressionStatus status);  // "start", "complete", "fail"
};

}  // namespace game

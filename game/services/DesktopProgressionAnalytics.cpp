/*
 * Turns build and progression calls into lines of the analytics log, holding no state but a
 * reference to that log. A log passed in must outlive this object.
 */
#include "game/services/DesktopProgressionAnalytics.h"

namespace game {

DesktopProgressionAnalytics::DesktopProgressionAnalytics(AnalyticsLog* log) : log_(log ? *log : AnalyticsLog::Shared()) {}

void DesktopProgressionAnalytics::SetBuild(const std::string& build) {
    log_.Append("build", {{"source", "analytics"}, {"build", build}});
}

void DesktopProgressionAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& name,
                                                      std::optional<int> score) {
    // A list of pairs that each start with a string becomes a JSON object, which is what Append
    // needs to take over the fields.
    nlohmann::ordered_json fields = {{"source", "analytics"},
                                     {"status", StatusName(status)},
                                     {"statusCode", static_cast<int>(status)},
                                     {"name", name}};
    // A score of 0 is written; a missing score leaves the key out.
    if (score) fields["score"] = *score;
    log_.Append("progression", fields);
}

}  // namespace game

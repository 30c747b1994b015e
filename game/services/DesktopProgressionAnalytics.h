#pragma once

#include "game/services/AnalyticsLog.h"
#include "game/services/ProgressionAnalytics.h"

namespace game {

// The desktop stand-in for the analytics SDK: each call is one line of the
// analytics log, source "analytics":
//   {"event":"build","source":"analytics","build":"0.1","time":...}
//   {"event":"progression","source":"analytics","status":"start","statusCode":1,"name":"game","time":...}
//   ... "status":"fail","statusCode":3,"name":"level_4","score":37,"time":...}
class DesktopProgressionAnalytics : public ProgressionAnalytics {
public:
    // Lines go to `log` (the shared analytics log by default).
    explicit DesktopProgressionAnalytics(AnalyticsLog* log = nullptr);

    void SetBuild(const std::string& build) override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& name,
                             std::optional<int> score = std::nullopt) override;

private:
    AnalyticsLog& log_;
};

}  // namespace game

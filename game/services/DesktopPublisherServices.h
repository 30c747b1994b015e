#pragma once

#include <vector>

#include "game/services/PublisherServices.h"

namespace game {

// The desktop stand-in: logs every call. Cohort calls go to the toolkit's
// cohort service. A rewarded video is "watched" after a short real-time
// delay, unless told otherwise.
class DesktopPublisherServices : public PublisherServices {
public:
    enum class VideoOutcome { Watched, Skipped, Unavailable };

    void SetInterstitialAdsDisplayConditions(float firstDelaySeconds, float betweenSeconds, int maxGames,
                                             float afterRewardedSeconds) override;
    void OnGamePlayed() override;
    void ShowInterstitial() override;
    void ShowRewardedVideo(RewardedVideoCallback onDone) override;
    void ReportLevelStart(const std::string& levelName) override;
    void ReportLevelEnd(bool completed, std::int64_t score, const std::string& levelName) override;
    std::string GetPlayerCohort() override;
    void SetPlayerCohort(const std::string& cohort) override;
    std::vector<std::string> GetAbTests() override;
    void SetAbTests(std::vector<std::string> tests) override;
    void Update() override;

    // How the next videos end (Unavailable answers false at once).
    VideoOutcome videoOutcome = VideoOutcome::Watched;
    // Real seconds a video "plays"; 0 answers inside the request.
    float videoDurationSeconds = 1.0f;

    std::size_t PendingVideoCount() const { return pending_.size(); }

private:
    struct PendingVideo {
        double dueRealTime;
        bool watched;
        RewardedVideoCallback onDone;
    };
    std::vector<PendingVideo> pending_;
};

}  // namespace game

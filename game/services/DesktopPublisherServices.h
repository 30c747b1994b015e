#pragma once

#include <memory>
#include <vector>

#include "game/services/InterstitialPacing.h"
#include "game/services/PublisherServices.h"

namespace game {

class AnalyticsLog;
class DesktopAdPresenter;

// The desktop stand-in: logs every call; cohort calls go to the toolkit's
// cohort service; level reports are lines of the analytics log.
//
// Ads play in the game's own overlay (a DesktopAdPresenter in the scene): a
// rewarded video counts as watched when the player closes it after its end;
// interstitials follow the display conditions. Without an overlay (tests, no
// scene) a rewarded video ends by itself after a short real-time delay, the
// way `videoOutcome` says, and an interstitial is only logged.
class DesktopPublisherServices : public PublisherServices {
public:
    enum class VideoOutcome { Watched, Skipped, Unavailable };

    // Level reports go to `log` (the shared analytics log by default).
    explicit DesktopPublisherServices(AnalyticsLog* log = nullptr);
    ~DesktopPublisherServices() override;

    void SetInterstitialAdsDisplayConditions(float firstDelaySeconds, float betweenSeconds, int maxGames,
                                             float afterRewardedSeconds) override;
    void OnGamePlayed() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(std::string type, RewardedVideoCallback onDone) override;
    void ShowBanner() override;
    void ShowConsentBanner() override;
    void IsConsentApplicable(ConsentCallback onAnswer) override;
    void ShowConsentSettings() override;
    void HideCrossPromo() override;
    void ReportLevelStart(const std::string& levelName) override;
    void ReportLevelEnd(bool completed, std::int64_t score, const std::string& levelName) override;
    std::string GetPlayerCohort() override;
    void SetPlayerCohort(const std::string& cohort) override;
    std::vector<std::string> GetAbTests() override;
    void SetAbTests(std::vector<std::string> tests) override;
    void Update() override;

    // `--ads none`: no rewarded video is available (requests answer false at
    // once) and no interstitial shows. For the whole process.
    static void SetAdsAvailable(bool available);
    static bool AdsAvailable();

    // The overlay of the running scene; it registers itself at creation.
    static void SetPresenter(DesktopAdPresenter* presenter);
    static DesktopAdPresenter* Presenter();

    // Without an overlay: how the next videos end (Unavailable answers false
    // at once) and how many real seconds they "play" (0 answers inside the request).
    VideoOutcome videoOutcome = VideoOutcome::Watched;
    float videoDurationSeconds = 1.0f;

    std::size_t PendingVideoCount() const { return pending_.size(); }
    int InterstitialsShown() const { return interstitialsShown_; }
    InterstitialPacing& Pacing() { return pacing_; }

private:
    struct PendingVideo {
        double dueRealTime;
        bool watched;
        RewardedVideoCallback onDone;
    };
    // Notes the end of a video for the pacing, then answers; safe after this
    // object is gone.
    RewardedVideoCallback Answering(RewardedVideoCallback onDone);

    AnalyticsLog& log_;
    InterstitialPacing pacing_;
    int interstitialsShown_ = 0;
    std::vector<PendingVideo> pending_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game

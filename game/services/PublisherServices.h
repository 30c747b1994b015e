#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// The publisher's services as the game calls them: ads and their pacing,
// consent, reports, the player's A/B cohort. The phone build puts the
// publisher's library behind it; the desktop build uses
// DesktopPublisherServices, which shows a simulated video and logs.
class PublisherServices {
public:
    using RewardedVideoCallback = std::function<void(bool watched)>;
    using ConsentCallback = std::function<void(bool applies)>;

    virtual ~PublisherServices() = default;

    // Pacing of interstitial ads, in seconds and games.
    virtual void SetInterstitialAdsDisplayConditions(float firstDelaySeconds, float betweenSeconds, int maxGames,
                                                     float afterRewardedSeconds) = 0;
    // A game was played (counts toward interstitial pacing).
    virtual void OnGamePlayed() = 0;
    // The SDK decides whether an ad shows; the caller goes on at once.
    virtual void ShowInterstitial() = 0;

    // Whether a rewarded video can be shown now.
    virtual bool IsRewardedVideoAvailable() = 0;
    // `type` names the reward ("Revive", "multiplyCoins", "shopFreeCoins"; ""
    // for none). `onDone` is called exactly once, possibly frames later: true
    // only when the video was watched to the end.
    virtual void ShowRewardedVideo(std::string type, RewardedVideoCallback onDone) = 0;

    // Shown by the SDK when they apply; no answer.
    virtual void ShowBanner() {}
    virtual void ShowConsentBanner() {}
    // Answers whether the player's privacy consent applies (then the
    // settings offer the consent screen).
    virtual void IsConsentApplicable(ConsentCallback onAnswer) {
        if (onAnswer) onAnswer(false);
    }
    virtual void ShowConsentSettings() {}
    virtual void HideCrossPromo() {}

    virtual void ReportLevelStart(const std::string& levelName) = 0;
    virtual void ReportLevelEnd(bool completed, std::int64_t score, const std::string& levelName) = 0;

    // The player's cohort and the running A/B tests.
    virtual std::string GetPlayerCohort() = 0;
    virtual void SetPlayerCohort(const std::string& cohort) = 0;
    virtual std::vector<std::string> GetAbTests() = 0;
    virtual void SetAbTests(std::vector<std::string> tests) = 0;

    // Called once per frame by the application: answers that come later are
    // delivered here.
    virtual void Update() {}

    // The services in use: the desktop ones unless others were installed.
    static PublisherServices& Instance();
    // Installs services (tests install a recording fake); null goes back to
    // fresh desktop ones.
    static void SetInstance(std::shared_ptr<PublisherServices> services);
};

}  // namespace game

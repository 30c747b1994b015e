#pragma once

#include <optional>
#include <string>

namespace game {

// When an interstitial may show, from the publisher's display conditions, in
// seconds of real time since the game started:
// - never before `firstDelay`,
// - never within `afterRewarded` of the end of a rewarded video,
// - after a previous one, once `between` has passed or once `maxGames` games
//   have been played since it, whichever comes first.
// A clock that goes back (a new session) forgets what came before.
class InterstitialPacing {
public:
    struct Conditions {
        float firstDelay = 30.0f;
        float between = 30.0f;
        int maxGames = 3;
        float afterRewarded = 5.0f;
    };

    void SetConditions(const Conditions& conditions) { conditions_ = conditions; }
    const Conditions& GetConditions() const { return conditions_; }

    void OnGamePlayed() { ++gamesSinceLast_; }
    void OnRewardedVideoEnded(double now);
    void OnInterstitialShown(double now);

    // Empty when one may show now; otherwise why not.
    std::optional<std::string> WhyNot(double now);
    bool CanShow(double now) { return !WhyNot(now); }

private:
    void ForgetIfClockWentBack(double now);

    Conditions conditions_;
    std::optional<double> lastInterstitial_;
    std::optional<double> lastRewardedEnd_;
    int gamesSinceLast_ = 0;
};

}  // namespace game

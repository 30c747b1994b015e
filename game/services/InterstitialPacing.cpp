/*
 * Decides whether an interstitial may show at a given time, from the last one shown, the last
 * rewarded video's end and the games played since. The event methods record these and WhyNot tests
 * them. Whichever takes a time first drops stamps that lie in its future, so no elapsed time below
 * is negative.
 */
#include "game/services/InterstitialPacing.h"

#include <cstdio>

namespace game {

namespace {
std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}
}  // namespace

void InterstitialPacing::ForgetIfClockWentBack(double now) {
    if ((lastInterstitial_ && *lastInterstitial_ > now) || (lastRewardedEnd_ && *lastRewardedEnd_ > now)) {
        lastInterstitial_.reset();
        lastRewardedEnd_.reset();
        gamesSinceLast_ = 0;
    }
}

void InterstitialPacing::OnRewardedVideoEnded(double now) {
    ForgetIfClockWentBack(now);
    lastRewardedEnd_ = now;
}

void InterstitialPacing::OnInterstitialShown(double now) {
    ForgetIfClockWentBack(now);
    lastInterstitial_ = now;
    gamesSinceLast_ = 0;
}

std::optional<std::string> InterstitialPacing::WhyNot(double now) {
    ForgetIfClockWentBack(now);
    if (now < conditions_.firstDelay)
        return "the first one waits " + Seconds(conditions_.firstDelay) + " s, " + Seconds(now) + " s passed";
    if (lastRewardedEnd_ && now - *lastRewardedEnd_ < conditions_.afterRewarded)
        return Seconds(now - *lastRewardedEnd_) + " s since a rewarded video, " + Seconds(conditions_.afterRewarded) +
               " s needed";
    // Both limits must be unmet to refuse. With the defaults, 10 s and 2 games refuse, while 10 s
    // and 3 games, or 30 s and none, allow.
    if (lastInterstitial_ && now - *lastInterstitial_ < conditions_.between && gamesSinceLast_ < conditions_.maxGames)
        return Seconds(now - *lastInterstitial_) + " s and " + std::to_string(gamesSinceLast_) +
               " games since the last one";
    return std::nullopt;
}

}  // namespace game

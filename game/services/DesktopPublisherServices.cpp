#include "game/services/DesktopPublisherServices.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "toolkit/ab/PublisherCohortService.h"

namespace game {

namespace {
std::string Seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(s));
    return text;
}
}  // namespace

void DesktopPublisherServices::SetInterstitialAdsDisplayConditions(float firstDelaySeconds, float betweenSeconds,
                                                                   int maxGames, float afterRewardedSeconds) {
    engine::Log::Info("Publisher services: interstitial conditions: first after " + Seconds(firstDelaySeconds) +
                      " s, " + Seconds(betweenSeconds) + " s between, at most " + std::to_string(maxGames) +
                      " games between, " + Seconds(afterRewardedSeconds) + " s after a rewarded video");
}

void DesktopPublisherServices::OnGamePlayed() { engine::Log::Info("Publisher services: game played"); }

void DesktopPublisherServices::ShowInterstitial() {
    engine::Log::Info("Publisher services: interstitial requested (none on desktop)");
}

void DesktopPublisherServices::ShowRewardedVideo(RewardedVideoCallback onDone) {
    if (videoOutcome == VideoOutcome::Unavailable) {
        engine::Log::Info("Publisher services: rewarded video requested, none available");
        if (onDone) onDone(false);
        return;
    }
    const bool watched = videoOutcome == VideoOutcome::Watched;
    engine::Log::Info(std::string("Publisher services: rewarded video requested, it will be ") +
                      (watched ? "watched" : "skipped"));
    if (videoDurationSeconds <= 0.0f) {
        if (onDone) onDone(watched);
        return;
    }
    pending_.push_back({engine::Time::RealTimeExact() + videoDurationSeconds, watched, std::move(onDone)});
}

void DesktopPublisherServices::Update() {
    if (pending_.empty()) return;
    const double now = engine::Time::RealTimeExact();
    // Take the finished ones out first: an answer may ask for another video.
    std::vector<PendingVideo> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->dueRealTime <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (PendingVideo& video : due) {
        engine::Log::Info(std::string("Publisher services: rewarded video ") + (video.watched ? "watched" : "skipped"));
        if (video.onDone) video.onDone(video.watched);
    }
}

void DesktopPublisherServices::ReportLevelStart(const std::string& levelName) {
    engine::Log::Info("Publisher services: level start \"" + levelName + "\"");
}

void DesktopPublisherServices::ReportLevelEnd(bool completed, std::int64_t score, const std::string& levelName) {
    engine::Log::Info("Publisher services: level end \"" + levelName + "\" " + (completed ? "completed" : "failed") +
                      ", score " + std::to_string(score));
}

// The cohort service logs its own calls.
std::string DesktopPublisherServices::GetPlayerCohort() {
    return toolkit::PublisherCohortService::Current().GetPlayerCohort();
}

void DesktopPublisherServices::SetPlayerCohort(const std::string& cohort) {
    toolkit::PublisherCohortService::Current().SetPlayerCohort(cohort);
}

std::vector<std::string> DesktopPublisherServices::GetAbTests() {
    return toolkit::PublisherCohortService::Current().GetAbTests();
}

void DesktopPublisherServices::SetAbTests(std::vector<std::string> tests) {
    toolkit::PublisherCohortService::Current().SetAbTests(std::move(tests));
}

}  // namespace game

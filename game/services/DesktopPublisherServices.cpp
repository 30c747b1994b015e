/*
 * Plays the publisher's part on the desktop: it decides whether an ad may show, hands it to the
 * scene's ad presenter, and logs the calls. With no presenter registered, rewarded videos are
 * simulated by a configured outcome and a delay, kept in a pending list that Update must be called
 * to drain. The presenter and the ads switch are static and so shared by all instances, while
 * pacing and pending videos belong to one. Level reports also go to the analytics log.
 */
#include "game/services/DesktopPublisherServices.h"

#include <cstdio>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/DesktopAdPresenter.h"
#include "toolkit/ab/PublisherCohortService.h"

namespace game {

namespace {

std::string Seconds(float s) {
    char text[32];
    // %g drops trailing zeros: 30 prints as "30" and 2.5 as "2.5", where std::to_string would add
    // six decimals.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(s));
    return text;
}

std::string Quoted(const std::string& type) { return type.empty() ? "(no type)" : "\"" + type + "\""; }

bool& AdsOn() {
    // Kept inside a function so that it is built on first use, whichever code asks first. Ads
    // start switched on.
    static bool on = true;
    return on;
}

// Holds the presenter that registered last; it is a Ref, so the slot does not own it.
engine::Ref<DesktopAdPresenter>& PresenterSlot() {
    static engine::Ref<DesktopAdPresenter> presenter;
    return presenter;
}

}  // namespace

DesktopPublisherServices::DesktopPublisherServices(AnalyticsLog* log) : log_(log ? *log : AnalyticsLog::Shared()) {}

DesktopPublisherServices::~DesktopPublisherServices() = default;

void DesktopPublisherServices::SetAdsAvailable(bool available) { AdsOn() = available; }
bool DesktopPublisherServices::AdsAvailable() { return AdsOn(); }

void DesktopPublisherServices::SetPresenter(DesktopAdPresenter* presenter) { PresenterSlot() = presenter; }
DesktopAdPresenter* DesktopPublisherServices::Presenter() { return PresenterSlot().Get(); }

void DesktopPublisherServices::SetInterstitialAdsDisplayConditions(float firstDelaySeconds, float betweenSeconds,
                                                                   int maxGames, float afterRewardedSeconds) {
    engine::Log::Info("Publisher services: interstitial conditions: first after " + Seconds(firstDelaySeconds) +
                      " s, " + Seconds(betweenSeconds) + " s between, at most " + std::to_string(maxGames) +
                      " games between, " + Seconds(afterRewardedSeconds) + " s after a rewarded video");
    // The values go on in the order first delay, time between, games, delay after a rewarded
    // video; three are floats, so a swap would not be caught by the compiler.
    pacing_.SetConditions({firstDelaySeconds, betweenSeconds, maxGames, afterRewardedSeconds});
}

void DesktopPublisherServices::OnGamePlayed() {
    engine::Log::Info("Publisher services: game played");
    pacing_.OnGamePlayed();
}

// Checks run from the cheapest reason to refuse to the last: ads off, an ad already showing, then
// the pacing rules. A refused request is only logged and leaves the pacing as it was.
void DesktopPublisherServices::ShowInterstitial() {
    if (!AdsAvailable()) {
        engine::Log::Info("Publisher services: interstitial requested, ads are off");
        return;
    }
    DesktopAdPresenter* presenter = Presenter();
    if (presenter && presenter->IsShowing()) {
        engine::Log::Info("Publisher services: interstitial requested while an ad shows: none");
        return;
    }
    const double now = engine::Time::RealTimeExact();
    // An empty result means the interstitial may show; otherwise it holds the reason for the log.
    if (std::optional<std::string> why = pacing_.WhyNot(now)) {
        engine::Log::Info("Publisher services: interstitial requested, none yet: " + *why);
        return;
    }
    // Counted before the presenter is asked, so pacing moves on in the same way in a scene without
    // an overlay.
    pacing_.OnInterstitialShown(now);
    ++interstitialsShown_;
    if (presenter && presenter->ShowInterstitial()) {
        engine::Log::Info("Publisher services: interstitial shown");
    } else {
        engine::Log::Info("Publisher services: interstitial shown (no overlay in this scene)");
    }
}

bool DesktopPublisherServices::IsRewardedVideoAvailable() {
    if (!AdsAvailable()) return false;
    // An interstitial in front does not use up the rewarded videos: the game-over
    // screen asks for one and then offers the revive behind it.
    if (DesktopAdPresenter* presenter = Presenter())
        return presenter->ShowingKind() != DesktopAdPresenter::Kind::Rewarded;
    return videoOutcome != VideoOutcome::Unavailable;
}

// Wraps a caller's callback so that the end of a video, watched or not, first updates the pacing,
// then is logged, and then reaches the caller.
DesktopPublisherServices::RewardedVideoCallback DesktopPublisherServices::Answering(RewardedVideoCallback onDone) {
    return [this, alive = std::weak_ptr<bool>(alive_), onDone = std::move(onDone)](bool watched) {
        // The presenter can hold this callback longer than the service lives. The weak pointer
        // keeps a late answer from touching pacing_ through a dead this, and the caller still gets
        // its answer.
        if (alive.lock()) pacing_.OnRewardedVideoEnded(engine::Time::RealTimeExact());
        engine::Log::Info(std::string("Publisher services: rewarded video ") + (watched ? "watched" : "not watched"));
        if (onDone) onDone(watched);
    };
}

// Each path answers the caller in its own way: at once when ads are off or no video is available,
// through the presenter when there is one, and otherwise after the simulated duration.
void DesktopPublisherServices::ShowRewardedVideo(std::string type, RewardedVideoCallback onDone) {
    if (!AdsAvailable()) {
        engine::Log::Info("Publisher services: rewarded video " + Quoted(type) + " requested, ads are off");
        if (onDone) onDone(false);
        return;
    }
    if (DesktopAdPresenter* presenter = Presenter()) {
        // Has to be checked first, because the presenter drops the callback of a request made
        // while another ad shows.
        if (presenter->IsShowing()) {
            // One video at a time: this one is not watched, answered next frame.
            engine::Log::Info("Publisher services: rewarded video " + Quoted(type) + " requested while an ad shows");
            // Due right now, so the next Update answers it. The callback is not wrapped by
            // Answering, since no video ran and the pacing should not count one.
            pending_.push_back({engine::Time::RealTimeExact(), false, std::move(onDone)});
            return;
        }
        // A false result needs no answer here: the presenter has kept the request and will itself
        // report it as not watched.
        if (presenter->ShowRewarded(type, Answering(std::move(onDone))))
            engine::Log::Info("Publisher services: rewarded video " + Quoted(type) + " shown");
        return;
    }
    if (videoOutcome == VideoOutcome::Unavailable) {
        engine::Log::Info("Publisher services: rewarded video " + Quoted(type) + " requested, none available");
        if (onDone) onDone(false);
        return;
    }
    const bool watched = videoOutcome == VideoOutcome::Watched;
    engine::Log::Info("Publisher services: rewarded video " + Quoted(type) + " requested, it will be " +
                      (watched ? "watched" : "skipped"));
    RewardedVideoCallback answer = Answering(std::move(onDone));
    // Without a duration the answer arrives before this method returns, so a caller must be ready
    // for its callback during the call.
    if (videoDurationSeconds <= 0.0f) {
        answer(watched);
        return;
    }
    // Asked at 10.0 with a duration of 2, it is answered by the first Update at 12.0 or later.
    pending_.push_back({engine::Time::RealTimeExact() + videoDurationSeconds, watched, std::move(answer)});
}

// Uses real time, so answers do not depend on the game's own time scale.
void DesktopPublisherServices::Update() {
    if (pending_.empty()) return;
    const double now = engine::Time::RealTimeExact();
    // Take the finished ones out first: an answer may ask for another video.
    std::vector<PendingVideo> due;
    // erase returns the next element, so the iterator moves on just when nothing was removed.
    // Videos that are due keep the order they were asked in.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->dueRealTime <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // An answer that asks for another video adds to pending_, not to the list being walked here;
    // that one is looked at by the next Update at the earliest.
    for (PendingVideo& video : due)
        if (video.onDone) video.onDone(video.watched);
}

void DesktopPublisherServices::ShowBanner() { engine::Log::Info("Publisher services: banner (none on desktop)"); }

void DesktopPublisherServices::ShowConsentBanner() {
    engine::Log::Info("Publisher services: consent banner (consent does not apply on desktop)");
}

// Answers false within the call, so a caller waiting for the reply can go on without a consent
// step.
void DesktopPublisherServices::IsConsentApplicable(ConsentCallback onAnswer) {
    engine::Log::Info("Publisher services: consent applicability asked: it does not apply on desktop");
    if (onAnswer) onAnswer(false);
}

void DesktopPublisherServices::ShowConsentSettings() {
    engine::Log::Info("Publisher services: consent settings (none on desktop)");
}

void DesktopPublisherServices::HideCrossPromo() { engine::Log::Info("Publisher services: cross-promotion hidden"); }

void DesktopPublisherServices::ReportLevelStart(const std::string& levelName) {
    engine::Log::Info("Publisher services: level start \"" + levelName + "\"");
    // The source "publisher" tells these lines apart from those of the progression analytics in
    // the same log.
    log_.Append("level_start", {{"source", "publisher"}, {"level", levelName}});
}

// The score is written for a failed level too, and "completed" tells the two outcomes apart.
void DesktopPublisherServices::ReportLevelEnd(bool completed, std::int64_t score, const std::string& levelName) {
    engine::Log::Info("Publisher services: level end \"" + levelName + "\" " + (completed ? "completed" : "failed") +
                      ", score " + std::to_string(score));
    log_.Append("level_end",
                {{"source", "publisher"}, {"level", levelName}, {"completed", completed}, {"score", score}});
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

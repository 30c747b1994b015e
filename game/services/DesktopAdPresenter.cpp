/*
 * Shows one simulated ad at a time and answers whoever asked for it. Show stores the request and
 * starts the video, the video's end records the outcome, and OnUpdate delivers the answer on a
 * later frame. The optional request is the whole state: while it is set an ad counts as showing,
 * and its watched value stays empty until the outcome is known. Being destroyed with a request
 * open also answers it, unless the scene itself is going away.
 */
#include "game/services/DesktopAdPresenter.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/UiText.h"
#include "game/services/DesktopPublisherServices.h"
#include "toolkit/ads/UIFakeVideoAd.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/TextWrapper.h"

namespace game {

// The open request is left out on purpose: it holds the caller's callback, and a copy would answer
// the same caller a second time.
DesktopAdPresenter::DesktopAdPresenter(const DesktopAdPresenter& other)
    : engine::Component(other),
      video(other.video),
      countdown(other.countdown),
      rewardedSeconds(other.rewardedSeconds),
      interstitialSeconds(other.interstitialSeconds) {}

void DesktopAdPresenter::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "video", video);
    engine::Field(v, "countdown", countdown);
    engine::Field(v, "rewardedSeconds", rewardedSeconds);
    engine::Field(v, "interstitialSeconds", interstitialSeconds);
}

void DesktopAdPresenter::OnCreate() {
    if (toolkit::UIFakeVideoAd* v = video.Get()) v->Owner().SetActive(false);
    if (DesktopPublisherServices::Presenter() && DesktopPublisherServices::Presenter() != this)
        engine::Log::Warning("A second ad overlay in the scene: the last one created shows the ads", this);
    DesktopPublisherServices::SetPresenter(this);
}

void DesktopAdPresenter::OnDestroy() {
    // A newer presenter may have taken the slot, and that one must stay registered.
    if (DesktopPublisherServices::Presenter() == this) DesktopPublisherServices::SetPresenter(nullptr);
    if (!request_) return;
    // The callback is moved out and the request cleared before the call, so the callback finds no
    // ad showing.
    std::function<void(bool)> onDone = std::move(request_->onDone);
    request_.reset();
    // With the scene going away, whoever asked is going too.
    if (GetScene().IsTearingDown() || !onDone) return;
    onDone(false);
}

const std::string& DesktopAdPresenter::ShowingType() const {
    // Gives the returned reference something to point to when no ad shows. Otherwise it points
    // into the request and is valid just until that is cleared.
    static const std::string none;
    return request_ ? request_->type : none;
}

bool DesktopAdPresenter::ShowRewarded(const std::string& type, std::function<void(bool)> onDone) {
    return Show({Kind::Rewarded, type, std::move(onDone)}, rewardedSeconds);
}

bool DesktopAdPresenter::ShowInterstitial() { return Show({Kind::Interstitial, {}, nullptr}, interstitialSeconds); }

bool DesktopAdPresenter::Show(Request request, float seconds) {
    if (request_) return false;
    request.frame = engine::Time::FrameCount();
    // Stored before the video is looked up, so that even without a video OnUpdate finds a request
    // to answer.
    request_ = std::move(request);
    toolkit::UIFakeVideoAd* v = video.Get();
    if (!v) {
        engine::Log::Warning("The ad overlay has no video to play: the ad counts as not watched", this);
        request_->watched = false;
        return false;
    }
    v->duration = seconds;
    // The video keeps the callback, so it holds a Ref and checks it instead of relying on a raw
    // this.
    engine::Ref<DesktopAdPresenter> self(this);
    v->Show([self](toolkit::AdResult result) {
        if (DesktopAdPresenter* presenter = self.Get()) presenter->OnVideoEnded(result);
    });
    RefreshCountdown();
    return true;
}

void DesktopAdPresenter::Close() {
    toolkit::UIFakeVideoAd* v = video.Get();
    if (!v || !request_ || request_->watched) return;
    // The outcome is not set here; it is recorded when the video reports its result to
    // OnVideoEnded.
    if (v->Progress() >= 1.0f)
        v->Finish();
    else
        v->Skip();
}

void DesktopAdPresenter::OnVideoEnded(toolkit::AdResult result) {
    // The first result stands; a later one, or one without a request, is ignored.
    if (!request_ || request_->watched) return;
    request_->watched = result == toolkit::AdResult::Finished;
}

void DesktopAdPresenter::OnUpdate() {
    if (!request_) return;
    if (!request_->watched) {
        RefreshCountdown();
        return;
    }
    // Waiting for a later frame means the caller is not called back from inside its own request,
    // even when the outcome was known at once.
    if (engine::Time::FrameCount() > request_->frame) Deliver();
}

void DesktopAdPresenter::Deliver() {
    // Cleared before the answer: it may ask for the next ad.
    Request done = std::move(*request_);
    request_.reset();
    if (done.onDone) done.onDone(*done.watched);
}

void DesktopAdPresenter::RefreshCountdown() {
    toolkit::TextWrapper* text = countdown.Get();
    toolkit::UIFakeVideoAd* v = video.Get();
    toolkit::LocalizationManager* locale = toolkit::LocalizationManager::Instance();
    if (!text || !v || !request_ || !locale) return;
    const float left = v->duration * (1.0f - v->Progress());
    const bool rewarded = request_->kind == Kind::Rewarded;
    std::string shown;
    if (left > 0.0f) {
        // Rounded up, so 2.5 seconds left reads 3 and the number does not reach 0 while the video
        // still runs.
        const std::string seconds = std::to_string(static_cast<int>(std::ceil(left)));
        shown = locale->LocalizeFormat(rewarded ? "ad_reward_in" : "ad_ends_in", {seconds});
    } else {
        shown = locale->Localize(rewarded ? "ad_reward_earned" : "ad_thanks");
    }
    // The text is set just when it changes, about once a second instead of on each frame.
    if (shown != text->Text()) text->SetText(std::move(shown));
}

}  // namespace game

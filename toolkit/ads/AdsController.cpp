/*
 * Passes ad requests from game code to the configured provider. The provider is looked up afresh
 * on each call, and its readiness is checked before anything is shown. Early failures are answered
 * here, while a started ad is answered by the provider.
 */
#include "toolkit/ads/AdsController.h"

#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"

namespace toolkit {

namespace {
// Lets callers pass no callback, as invoking an empty std::function throws.
void Answer(const AdCallback& callback, AdResult result) {
    if (callback) callback(result);
}
}  // namespace

void AdsController::Visit(engine::FieldVisitor& v) { engine::Field(v, "provider", provider); }

void AdsController::ShowVideoAd(AdCallback callback) {
    engine::Log::Info("ShowVideoAd", this);
    IAdsProvider* p = provider.Get();
    if (!p) {
        engine::Log::Error("No video provider defined", this);
        Answer(callback, AdResult::Failed);
        return;
    }
    if (!p->InterstitialReady()) {
        engine::Log::Warning("Interstitial ad provider not ready", this);
        Answer(callback, AdResult::Failed);
        return;
    }
    // From here the provider owns the callback and is the one to answer it.
    p->ShowInterstitialAd(std::move(callback));
}

void AdsController::ShowRewardedAd(AdCallback callback) {
    engine::Log::Info("ShowRewardedAd", this);
    IAdsProvider* p = provider.Get();
    if (!p) {
        engine::Log::Error("No video provider defined", this);
        Answer(callback, AdResult::Failed);
        return;
    }
    if (!p->RewardedReady()) {
        engine::Log::Warning("Rewarded ad provider not ready", this);
        Answer(callback, AdResult::Failed);
        return;
    }
    p->ShowRewardedAd(std::move(callback));
}

bool AdsController::RewardedVideoReady() {
    IAdsProvider* p = provider.Get();
    // A missing provider counts as not ready, without logging, so this can be polled.
    return p && p->RewardedReady();
}

bool AdsController::BannerReady() {
    IAdsProvider* p = provider.Get();
    return p && p->BannerReady();
}

void AdsController::ShowBanner() {
    engine::Log::Info("ShowBanner", this);
    IAdsProvider* p = provider.Get();
    if (!p) {
        engine::Log::Error("No video provider defined", this);
        return;
    }
    // Banners carry no callback, so a refusal shows up only in the log.
    if (p->BannerReady())
        p->ShowBanner();
    else
        engine::Log::Warning("Banner ad provider not ready", this);
}

void AdsController::HideBanner() {
    engine::Log::Info("HideBanner", this);
    if (IAdsProvider* p = provider.Get()) p->HideBanner();
}

}  // namespace toolkit

/*
 * Routes each kind of ad request to its own simulated video, which keeps the callback until the
 * viewer finishes or skips.
 */
#include "toolkit/ads/FakeAdsProvider.h"

#include "engine/serial/FieldVisitor.h"

namespace toolkit {

namespace {
// Exactly one branch takes the callback: the video answers it later, or a missing video fails it
// immediately.
void Play(UIFakeVideoAd* video, AdCallback callback) {
    if (video)
        video->Show(std::move(callback));
    else if (callback)
        callback(AdResult::Failed);  // asked without checking readiness
}
}  // namespace

void FakeAdsProvider::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "fakeVideoAdObj", fakeVideoAdObj);
    engine::Field(v, "fakeRewardedVideoAdObj", fakeRewardedVideoAdObj);
}

void FakeAdsProvider::ShowInterstitialAd(AdCallback callback) { Play(fakeVideoAdObj.Get(), std::move(callback)); }

void FakeAdsProvider::ShowRewardedAd(AdCallback callback) { Play(fakeRewardedVideoAdObj.Get(), std::move(callback)); }

}  // namespace toolkit

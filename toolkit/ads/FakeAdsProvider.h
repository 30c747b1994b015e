#pragma once

#include "engine/core/Object.h"
#include "toolkit/ads/IAdsProvider.h"
#include "toolkit/ads/UIFakeVideoAd.h"

namespace toolkit {

// Ads without an ad network: each kind is ready when its simulated video is
// set, and showing it plays that video.
class FakeAdsProvider : public IAdsProvider {
public:
    engine::Ref<UIFakeVideoAd> fakeVideoAdObj;
    engine::Ref<UIFakeVideoAd> fakeRewardedVideoAdObj;

    void Visit(engine::FieldVisitor& v) override;

    bool InterstitialReady() override { return static_cast<bool>(fakeVideoAdObj); }
    void ShowInterstitialAd(AdCallback callback) override;
    bool RewardedReady() override { return static_cast<bool>(fakeRewardedVideoAdObj); }
    void ShowRewardedAd(AdCallback callback) override;
};

}  // namespace toolkit

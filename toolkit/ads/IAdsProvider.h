#pragma once

#include "engine/core/Component.h"
#include "toolkit/ads/AdResult.h"

namespace toolkit {

// Where AdsController gets its ads: a scene component set in the scene.
// Interstitials and rewarded videos must be provided; banners are optional.
class IAdsProvider : public engine::Component {
public:
    virtual bool InterstitialReady() = 0;
    virtual void ShowInterstitialAd(AdCallback callback) = 0;
    virtual bool RewardedReady() = 0;
    virtual void ShowRewardedAd(AdCallback callback) = 0;

    virtual bool BannerReady() { return false; }
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
};

}  // namespace toolkit

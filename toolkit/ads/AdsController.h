#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/ads/AdResult.h"
#include "toolkit/ads/IAdsProvider.h"

namespace toolkit {

// The scene's entry to ads: forwards to its provider, and answers Failed at
// once (with the reason logged) when there is none or it is not ready, so a
// caller always hears back.
class AdsController : public engine::Component {
public:
    engine::Ref<IAdsProvider> provider;

    void Visit(engine::FieldVisitor& v) override;

    void ShowVideoAd(AdCallback callback);
    void ShowRewardedAd(AdCallback callback);
    bool RewardedVideoReady();
    bool BannerReady();
    void ShowBanner();
    void HideBanner();
};

}  // namespace toolkit

#pragma once

#include <string>

#include "toolkit/ads/IAdsProvider.h"

namespace toolkit {

// The slot for an ad network's provider. No network is linked into this
// build: it is never ready and answers Failed at once, so the controller's
// fallbacks are what players get.
class AdNetworkAdsProvider : public IAdsProvider {
public:
    std::string rewardedPlacementId = "rewardedVideo";
    std::string simplePlacementId = "video";
    std::string bannerPlacementId = "banner";
    std::string androidGameId;
    std::string iosGameId;
    bool debugMode = false;

    void Visit(engine::FieldVisitor& v) override;

    bool InterstitialReady() override { return false; }
    void ShowInterstitialAd(AdCallback callback) override;
    bool RewardedReady() override { return false; }
    void ShowRewardedAd(AdCallback callback) override;
};

}  // namespace toolkit

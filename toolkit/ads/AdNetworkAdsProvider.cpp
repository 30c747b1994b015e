/*
 * Saves the network's placement and game ids as data, and answers each show request with a
 * failure.
 */
#include "toolkit/ads/AdNetworkAdsProvider.h"

#include "engine/serial/FieldVisitor.h"

namespace toolkit {

void AdNetworkAdsProvider::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "rewardedPlacementId", rewardedPlacementId);
    engine::Field(v, "simplePlacementId", simplePlacementId);
    engine::Field(v, "bannerPlacementId", bannerPlacementId);
    engine::Field(v, "androidGameId", androidGameId);
    engine::Field(v, "iosGameId", iosGameId);
    engine::Field(v, "debugMode", debugMode);
}

// The answer arrives before this call returns, so the caller's state must be ready beforehand. An
// empty callback is skipped, since calling it would throw.
void AdNetworkAdsProvider::ShowInterstitialAd(AdCallback callback) {
    if (callback) callback(AdResult::Failed);
}

void AdNetworkAdsProvider::ShowRewardedAd(AdCallback callback) {
    if (callback) callback(AdResult::Failed);
}

}  // namespace toolkit

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/ads/IAndroidBridge.h"

namespace toolkit {

// The bridge to the publisher's Android-side SDK: calls go to the static
// `instance` of the Android class, answers come back as messages to the
// scene object named "SDKProxy". At most one rewarded video and one
// interstitial wait for an answer; a second request of a kind while one
// waits is dropped, and an answer that never comes keeps that kind blocked.
class SDKProxy : public engine::Component {
public:
    static constexpr const char* ObjectName = "SDKProxy";
    static constexpr const char* AndroidClassName = "com.marrowfin.MainProxy";
    static constexpr const char* AndroidInstanceField = "instance";

    SDKProxy() = default;
    // Nothing of a live proxy is copied: handles and pending callbacks are its own.
    SDKProxy(const SDKProxy& other) : engine::Component(other) {}

    // The process's proxy, made on first use in the active scene (null when
    // there is no scene to put it in).
    static SDKProxy* getInstance();

    void Init();
    void ShowBanner();
    void ShowRewardedVideo(std::function<void(bool)> callback);
    void ShowInterstitialAd(std::function<void()> callback);

    // Sent by the Android side.
    void _rewardVideoComplete();
    void _rewardVideoError();
    void _InterstitialComplete();
    void _functionError(const std::string& message);
    void _log(const std::optional<std::string>& message);

    // The pending requests.
    std::function<void(bool)> rewardVideoEvent;
    std::function<void()> InterstitialEvent;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void callAndroid(const std::string& method, const std::vector<std::string>& args = {});
    std::optional<std::string> callAndroidWithResult(const std::string& method,
                                                     const std::vector<std::string>& args = {});
    void AnswerRewardedVideo(bool watched);

    static inline engine::Ref<SDKProxy> inst_;
    IAndroidBridge::Handle jc_ = 0;
    IAndroidBridge::Handle jo_ = 0;
    bool opened_ = false;  // the class was looked up (found or not)
};

}  // namespace toolkit

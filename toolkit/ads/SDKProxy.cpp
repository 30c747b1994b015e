/*
 * Relays ad requests to the Android SDK and returns its answers to game code. A request stores its
 * callback and then calls Android by method name; the matching underscore method later takes that
 * callback and runs it. A stored callback doubles as the sign that a request is pending. The class
 * and instance handles are fetched on the first call and kept until OnDestroy.
 */
#include "toolkit/ads/SDKProxy.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace toolkit {

SDKProxy* SDKProxy::getInstance() {
    if (SDKProxy* existing = inst_.Get()) return existing;
    engine::Scene* scene = engine::Scene::Active();
    if (!scene) {
        engine::Log::Error("SDKProxy needs a running scene to live in");
        return nullptr;
    }
    // Our scenes are never unloaded while the game runs, so a root object
    // lives as long as the process needs it.
    engine::SceneObject* object = scene->CreateObject(ObjectName);
    inst_ = object->AddComponent<SDKProxy>();
    return inst_.Get();
}

void SDKProxy::OnCreate() {
    // A proxy already placed in the scene becomes the shared one, and a later one does not
    // displace it.
    if (!inst_) inst_ = this;
    _log(std::string("SDKProxy created"));
}

void SDKProxy::OnDestroy() {
    _log(std::string("SDKProxy destroyed"));
    IAndroidBridge& bridge = IAndroidBridge::Current();
    // Handles go back through the current bridge, so it must still be the one that issued them.
    if (jo_) bridge.Release(jo_);
    if (jc_) bridge.Release(jc_);
    jo_ = jc_ = 0;
    // Allows a fresh lookup if this proxy is called again.
    opened_ = false;
}

std::optional<std::string> SDKProxy::callAndroidWithResult(const std::string& method,
                                                           const std::vector<std::string>& args) {
    std::string params;
    for (const std::string& arg : args) params += arg + " , ";
    engine::Log::Info("call android :" + method + "   params:" + params, this);
    IAndroidBridge& bridge = IAndroidBridge::Current();
    if (!opened_) {
        // Set before the lookup so that a failure is remembered too: with no class found, jo_
        // stays 0 and later calls return nullopt without searching again.
        opened_ = true;
        jc_ = bridge.FindClass(AndroidClassName);
        jo_ = jc_ ? bridge.GetStaticObjectField(jc_, AndroidInstanceField) : 0;
    }
    if (!jo_) return std::nullopt;
    return bridge.Call(jo_, method, args);
}

void SDKProxy::callAndroid(const std::string& method, const std::vector<std::string>& args) {
    callAndroidWithResult(method, args);
}

void SDKProxy::Init() {
    engine::Log::Info("SDK LOG Info:(Init)", this);
    if (engine::Application::Platform() == engine::RuntimePlatform::Android) callAndroid("_Init");
}

void SDKProxy::ShowBanner() { callAndroid("showBannerAd"); }

void SDKProxy::ShowRewardedVideo(std::function<void(bool)> callback) {
    if (rewardVideoEvent) return;  // one is already waiting for its answer
    // An empty callback is replaced by one that does nothing, because an empty rewardVideoEvent
    // would mean that no request is pending.
    rewardVideoEvent = callback ? std::move(callback) : [](bool) {};
    callAndroid("ShowRewardedVideo");
}

void SDKProxy::AnswerRewardedVideo(bool watched) {
    // Cleared before the call: the answer may ask for the next video.
    std::function<void(bool)> callback = std::move(rewardVideoEvent);
    rewardVideoEvent = nullptr;
    if (callback) callback(watched);
}

void SDKProxy::_rewardVideoComplete() { AnswerRewardedVideo(true); }

void SDKProxy::_rewardVideoError() { AnswerRewardedVideo(false); }

void SDKProxy::ShowInterstitialAd(std::function<void()> callback) {
    if (InterstitialEvent) return;
    // Uses the same placeholder as rewarded videos, to keep the pending mark.
    InterstitialEvent = callback ? std::move(callback) : [] {};
    callAndroid("ShowInterstitialAd");
}

void SDKProxy::_InterstitialComplete() {
    // Emptied before the call so that the callback can request another interstitial.
    std::function<void()> callback = std::move(InterstitialEvent);
    InterstitialEvent = nullptr;
    if (callback) callback();
}

void SDKProxy::_functionError(const std::string& message) { engine::Log::Warning("_functionError:" + message, this); }

void SDKProxy::_log(const std::optional<std::string>& message) {
    engine::Log::Info("SDK LOG Info:" + (message ? *message : std::string("(null)")), this);
}

}  // namespace toolkit

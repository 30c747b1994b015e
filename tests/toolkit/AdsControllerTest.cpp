/*
 * Tests how ad requests travel from a controller through a replaceable provider and back to the
 * caller's callback. A scripted provider checks the routing and the readiness gate, while the
 * simulated video is driven by hand-set real time. Every answer lands in one results vector, in
 * the order given, so a test can tell both which request was answered and how often. A video hides
 * itself when it is finished or skipped, and its callback may show it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "toolkit/ads/AdNetworkAdsProvider.h"
#include "toolkit/ads/AdsController.h"
#include "toolkit/ads/FakeAdsProvider.h"
#include "toolkit/ads/UIFakeVideoAd.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Time;
using toolkit::AdResult;

// A provider whose readiness the test sets; it records what it was asked to show.
class ScriptedProvider : public toolkit::IAdsProvider {
public:
    bool interstitialReady = false, rewardedReady = false, bannerReady = false;
    std::vector<std::string> shown;

    bool InterstitialReady() override { return interstitialReady; }
    // Answers before returning, with Finished here and Skipped for rewarded ads, so the recorded
    // results tell the two callbacks apart. It does not look at the readiness flag; holding back
    // is left to the controller.
    void ShowInterstitialAd(toolkit::AdCallback cb) override {
        shown.push_back("interstitial");
        cb(AdResult::Finished);
    }
    bool RewardedReady() override { return rewardedReady; }
    void ShowRewardedAd(toolkit::AdCallback cb) override {
        shown.push_back("rewarded");
        cb(AdResult::Skipped);
    }
    bool BannerReady() override { return bannerReady; }
    void ShowBanner() override { shown.push_back("banner"); }
    void HideBanner() override { shown.push_back("hide banner"); }
};

class AdsControllerTest : public ::testing::Test {
protected:
    // The callback captures the fixture and appends to results, so it must not run after the test
    // has ended.
    toolkit::AdCallback Record() {
        return [this](AdResult r) { results.push_back(r); };
    }
    engine::Scene scene;
    // Uses scene in its initializer, so scene has to stay declared above it.
    toolkit::AdsController* ads = scene.CreateObject("Ads")->AddComponent<toolkit::AdsController>();
    std::vector<AdResult> results;
};

TEST_F(AdsControllerTest, WithoutAProviderEveryAdFailsAtOnceAndSaysWhy) {
    LogCapture logs;
    ads->ShowVideoAd(Record());
    ads->ShowRewardedAd(Record());
    ads->ShowBanner();
    ads->HideBanner();
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed}));
    EXPECT_FALSE(ads->RewardedVideoReady());
    EXPECT_FALSE(ads->BannerReady());
    // The count covers the four requests and the two readiness queries above: six calls, but only
    // three errors.
    EXPECT_EQ(logs.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "No video provider defined"));
    for (const char* line : {"ShowVideoAd", "ShowRewardedAd", "ShowBanner", "HideBanner"})
        EXPECT_TRUE(logs.Contains(LogLevel::Info, line)) << line;
}

TEST_F(AdsControllerTest, AnUnreadyProviderIsNotAskedToShow) {
    auto* provider = ads->Owner().AddComponent<ScriptedProvider>();
    ads->provider = provider;
    LogCapture logs;
    ads->ShowVideoAd(Record());
    ads->ShowRewardedAd(Record());
    ads->ShowBanner();
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed}));
    // ScriptedProvider would record a show even while unready, so an empty list proves that the
    // controller checked readiness first.
    EXPECT_TRUE(provider->shown.empty());
    for (const char* line : {"Interstitial ad provider not ready", "Rewarded ad provider not ready",
                             "Banner ad provider not ready"})
        EXPECT_TRUE(logs.Contains(LogLevel::Warning, line)) << line;
}

TEST_F(AdsControllerTest, AReadyProviderShowsWithTheCallersCallback) {
    auto* provider = ads->Owner().AddComponent<ScriptedProvider>();
    provider->interstitialReady = provider->rewardedReady = provider->bannerReady = true;
    ads->provider = provider;
    ads->ShowVideoAd(Record());
    ads->ShowRewardedAd(Record());
    ads->ShowBanner();
    ads->HideBanner();
    EXPECT_TRUE(ads->RewardedVideoReady());
    EXPECT_TRUE(ads->BannerReady());
    EXPECT_EQ(provider->shown, (std::vector<std::string>{"interstitial", "rewarded", "banner", "hide banner"}));
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Finished, AdResult::Skipped}));
}

TEST_F(AdsControllerTest, TheAdNetworkStubIsNeverReadyAndFailsAtOnce) {
    auto* network = ads->Owner().AddComponent<toolkit::AdNetworkAdsProvider>();
    EXPECT_EQ(network->rewardedPlacementId, "rewardedVideo");
    EXPECT_EQ(network->simplePlacementId, "video");
    EXPECT_EQ(network->bannerPlacementId, "banner");
    EXPECT_FALSE(network->InterstitialReady() || network->RewardedReady() || network->BannerReady());
    // Called directly and not through the controller, so the Failed answers come from the stub
    // itself.
    network->ShowInterstitialAd(Record());
    network->ShowRewardedAd(Record());
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed}));
}

// A simulated video with its gauge and finish button, hidden until shown.
class FakeVideoTest : public AdsControllerTest {
protected:
    void SetUp() override {
        Time::Reset();
        engine::SceneObject* node = scene.CreateObject("Video");
        video = node->AddComponent<toolkit::UIFakeVideoAd>();
        // 2.5 and its half, 1.25, are exact in binary, which lets the tests check the end of the
        // video to the instant.
        video->duration = 2.5f;
        gauge = scene.CreateObject("Gauge", &node->GetTransform())->AddComponent<engine::Image>();
        video->gaugeImage = gauge;
        finish = scene.CreateObject("Finish", &node->GetTransform());
        video->finishButton = finish;
        // Done last, so each test starts from a hidden video and Show has to activate the node.
        node->SetActive(false);
    }
    void TearDown() override { Time::Reset(); }
    // One frame at this real time.
    void At(double realTime) {
        // Real time is written directly and the tick gets a zero step, so only the real clock
        // moves between frames.
        Time::State().realTime = realTime;
        scene.Tick(0.0f);
    }

    toolkit::UIFakeVideoAd* video = nullptr;
    engine::Image* gauge = nullptr;
    engine::SceneObject* finish = nullptr;
};

TEST_F(FakeVideoTest, TheFinishButtonAppearsExactlyAfterDurationRealSecondsEvenPaused) {
    Time::SetTimeScale(0.0f);
    // Sets the start that Show measures from. With a duration of 2.5 the video ends at 12.5.
    At(10.0);
    video->Show(Record());
    EXPECT_TRUE(video->Owner().ActiveSelf());
    EXPECT_FALSE(finish->ActiveSelf());
    EXPECT_FLOAT_EQ(gauge->fillAmount, 0.0f);
    // 1.25 of 2.5 seconds have passed, so the gauge stands at 0.5.
    At(11.25);
    EXPECT_FLOAT_EQ(gauge->fillAmount, 0.5f);
    // 2.499 seconds have passed, just short of the duration. At 12.5 the limit is reached exactly,
    // and that already counts.
    At(12.499);
    EXPECT_FALSE(finish->ActiveSelf());
    At(12.5);
    EXPECT_TRUE(finish->ActiveSelf());
    EXPECT_FLOAT_EQ(gauge->fillAmount, 1.0f);
    EXPECT_EQ(Time::GameTime(), 0.0f) << "the game clock stood still all along";
    // Running out of time only reveals the button; the callback waits for Finish.
    EXPECT_TRUE(results.empty());
}

TEST_F(FakeVideoTest, FinishAnswersOnceAndHides) {
    video->Show(Record());
    // No time has passed since Show, yet Finish answers: it does not itself wait for the duration.
    video->Finish();
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
    EXPECT_FALSE(video->Owner().ActiveSelf());
    video->Finish();  // nothing is waiting any more
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(FakeVideoTest, SkipActsOnlyWhenSkippingIsAllowed) {
    video->Show(Record());
    // Changed while the video is already showing, so Skip has to read the flag when it is called.
    video->canSkip = false;
    video->Skip();
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(video->Owner().ActiveSelf());
    video->canSkip = true;
    video->Skip();
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Skipped});
    EXPECT_FALSE(video->Owner().ActiveSelf());
}

TEST_F(FakeVideoTest, ACallbackThatShowsTheVideoAgainKeepsItOnScreen) {
    // Show runs here from inside Finish. Finish must therefore hide the node and let go of the old
    // callback before calling it; done afterwards, either step would undo the second showing.
    video->Show([&](AdResult r) {
        results.push_back(r);
        video->Show(Record());
    });
    video->Finish();
    EXPECT_TRUE(video->Owner().ActiveSelf());
    EXPECT_FALSE(finish->ActiveSelf()) << "the second one starts from the beginning";
    video->Finish();
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Finished, AdResult::Finished}));
}

TEST_F(FakeVideoTest, TheFakeProviderIsReadyForTheVideosItHasAndPlaysThem) {
    auto* provider = ads->Owner().AddComponent<toolkit::FakeAdsProvider>();
    ads->provider = provider;
    // Without a rewarded video the provider counts as unready and the request fails at once. This
    // leaves the first Failed in results, which the final check expects.
    ads->ShowRewardedAd(Record());
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed}) << "no rewarded video set";
    provider->fakeRewardedVideoAdObj = video;
    EXPECT_TRUE(ads->RewardedVideoReady());
    // Readiness is kept per kind: setting the rewarded video does not make interstitials ready.
    EXPECT_FALSE(provider->InterstitialReady());
    ads->ShowRewardedAd(Record());
    EXPECT_TRUE(video->Owner().ActiveSelf());
    video->Finish();
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Finished}));
}

}  // namespace

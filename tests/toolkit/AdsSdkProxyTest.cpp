/*
 * Tests a proxy that forwards ad requests to an Android bridge and hands the answers back to
 * waiting callbacks. A recording bridge stands in for Android and logs each lookup and call, so
 * the tests can compare the exact sequence. The proxy holds one pending callback per kind of ad,
 * and the underscore methods play the part of Android answering. The bridge is process-wide state,
 * set before each fixture test and cleared after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "toolkit/ads/IAndroidBridge.h"
#include "toolkit/ads/SDKProxy.h"

namespace {

using engine::LogCapture;
using toolkit::IAndroidBridge;
using toolkit::SDKProxy;

// An Android side that is there: it finds the class and its instance and
// notes every call made on it.
class RecordingBridge : public IAndroidBridge {
public:
    // Holds lookups and method calls in one list, in order. Arguments are not recorded, so a test
    // can check only which method was called and on which handle.
    std::vector<std::string> calls;
    std::vector<Handle> released;

    Handle FindClass(const std::string& name) override {
        calls.push_back("class " + name);
        return 7;
    }
    Handle GetStaticObjectField(Handle cls, const std::string& field) override {
        calls.push_back("field " + field);
        // Gives out 8 only for the class handle 7, so an entry such as "8.ShowRewardedVideo"
        // proves that the call went through both lookups.
        return cls == 7 ? 8 : 0;
    }
    std::optional<std::string> Call(Handle object, const std::string& method,
                                    const std::vector<std::string>& args) override {
        calls.push_back(std::to_string(object) + "." + method);
        return std::nullopt;
    }
    void Release(Handle handle) override { released.push_back(handle); }
};

class SdkProxyTest : public ::testing::Test {
protected:
    void SetUp() override { IAndroidBridge::SetCurrent(bridge); }
    // Clears the bridge so that later tests, such as the one without Android, do not find it still
    // set.
    void TearDown() override { IAndroidBridge::SetCurrent(nullptr); }

    std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();
    engine::Scene scene;
    std::vector<bool> answers;
};

TEST_F(SdkProxyTest, OneInstanceOnANodeTheAndroidSideCanName) {
    // Nothing in the test adds a proxy, so this first call has to create both the node and the
    // component.
    SDKProxy* proxy = SDKProxy::getInstance();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->Owner().Name(), "SDKProxy");
    EXPECT_EQ(SDKProxy::getInstance(), proxy);
    EXPECT_EQ(scene.FindByPath("SDKProxy"), &proxy->Owner());
}

TEST_F(SdkProxyTest, ASecondRewardedVideoWhileOneWaitsIsDroppedAndNeverAnswered) {
    SDKProxy* proxy = SDKProxy::getInstance();
    std::vector<bool> second;
    proxy->ShowRewardedVideo([&](bool watched) { answers.push_back(watched); });
    proxy->ShowRewardedVideo([&](bool watched) { second.push_back(watched); });
    // Three entries belong to the first request: two lookups and the call. The second request
    // leaves no trace.
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"class com.marrowfin.MainProxy", "field instance",
                                                       "8.ShowRewardedVideo"}))
        << "Android is called once; the class is opened on first use";
    proxy->_rewardVideoComplete();
    // The first answer used up the callback, so this one finds nothing to call and answers stays
    // at one entry.
    proxy->_rewardVideoComplete();  // a stray second answer
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(second.empty());

    // Free again: the next request goes through and an error answers false.
    proxy->ShowRewardedVideo([&](bool watched) { answers.push_back(watched); });
    proxy->_rewardVideoError();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(bridge->calls.back(), "8.ShowRewardedVideo");
    // Three entries from before plus one new call: the class and instance handles were kept and
    // not looked up again.
    EXPECT_EQ(bridge->calls.size(), 4u);
}

TEST_F(SdkProxyTest, InterstitialsWaitForTheirOwnAnswer) {
    SDKProxy* proxy = SDKProxy::getInstance();
    int done = 0;
    proxy->ShowInterstitialAd([&] { ++done; });
    // Adds 100 so that a wrongly stored or wrongly called second callback shows in the total. Only
    // the first callback, run once, gives exactly 1.
    proxy->ShowInterstitialAd([&] { done += 100; });
    proxy->ShowRewardedVideo([&](bool watched) { answers.push_back(watched); });  // another kind: goes through
    proxy->_InterstitialComplete();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(bridge->calls.size(), 4u);  // class, field, two calls
}

TEST_F(SdkProxyTest, LogLinesAsTheAndroidSideExpectsThem) {
    SDKProxy* proxy = SDKProxy::getInstance();
    // Starts after the proxy has been made, because the whole list of captured lines is compared
    // and one extra line would fail the test.
    LogCapture logs;
    proxy->Init();
    proxy->ShowBanner();
    proxy->_functionError("no fill");
    proxy->_log(std::string("ready"));
    proxy->_log(std::nullopt);
    std::vector<std::string> lines;
    for (const auto& line : logs.Lines()) lines.push_back(line.message);
    // An absent message is written as (null), and a call without arguments still ends with the
    // empty "params:" part.
    EXPECT_EQ(lines, (std::vector<std::string>{"SDK LOG Info:(Init)", "call android :showBannerAd   params:",
                                               "_functionError:no fill", "SDK LOG Info:ready",
                                               "SDK LOG Info:(null)"}));
    EXPECT_EQ(bridge->calls.back(), "8.showBannerAd") << "no _Init call off Android";
}

TEST_F(SdkProxyTest, DestroyedItForgetsItsHandlesAndAnotherCanBeMade) {
    SDKProxy* proxy = SDKProxy::getInstance();
    // Opens the handles. Without a first call there would be nothing to release below.
    proxy->ShowBanner();
    LogCapture logs;
    scene.DestroyImmediate(&proxy->Owner());
    // Released in the reverse of the order they were obtained: the instance 8 first, then its
    // class 7.
    EXPECT_EQ(bridge->released, (std::vector<IAndroidBridge::Handle>{8, 7}));
    EXPECT_TRUE(logs.Contains("SDK LOG Info:"));
    SDKProxy* again = SDKProxy::getInstance();
    ASSERT_NE(again, nullptr);
    again->ShowBanner();
    EXPECT_EQ(bridge->calls.back(), "8.showBannerAd");
    // The new proxy starts without handles, so the class is looked up a second time.
    EXPECT_EQ(std::count(bridge->calls.begin(), bridge->calls.end(), "class com.marrowfin.MainProxy"), 2);
}

// Uses no fixture, so no bridge is set. The request is neither answered nor failed: its callback
// stays in rewardVideoEvent.
TEST(SdkProxyDesktopTest, WithoutAndroidRequestsStayPending) {
    engine::Scene scene;
    SDKProxy* proxy = SDKProxy::getInstance();
    bool answered = false;
    proxy->ShowRewardedVideo([&](bool) { answered = true; });
    EXPECT_FALSE(answered);
    EXPECT_TRUE(static_cast<bool>(proxy->rewardVideoEvent));
}

}  // namespace

/*
 * Sends vibration requests through the manager and checks what reaches the device. A recording
 * vibrator plays the phone and turns calls into lines of text; when none is set, the desktop one
 * logs the request and, if enabled, asks for a camera shake. The manager keeps its settings and
 * its last request in static state, and the tests set the game clock directly, so the fixture puts
 * these back around each test. From there the tests follow the throttle, the choice between
 * effects and legacy calls by SDK level, and a shake from start to rest.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "toolkit/haptics/AndroidVibrationManager.h"
#include "toolkit/haptics/DesktopVibrator.h"
#include "toolkit/haptics/IosTapticManager.h"
#include "toolkit/haptics/VibrationCameraShake.h"
#include "toolkit/haptics/VibrationManager.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Time;
using toolkit::AndroidVibrationManager;
using toolkit::VibrationManager;
using toolkit::VibrationType;
using VT = toolkit::VibrationType;

// A phone as the bridge would show it, recording what it was asked.
class FakeVibrator : public toolkit::IAndroidVibrator {
public:
    // An empty value plays a phone whose SDK level cannot be read.
    std::optional<int> sdk = 30;
    // Counts the queries, so a test can prove that the level is cached.
    int sdkQueries = 0;
    std::vector<std::string> calls;

    std::optional<int> SdkInt() override {
        ++sdkQueries;
        return sdk;
    }
    int DefaultAmplitude() override { return -1; }
    bool HasVibrator() override { return true; }
    bool HasAmplitudeControl() override { return true; }
    void Vibrate(std::int64_t ms) override { calls.push_back("vibrate " + std::to_string(ms)); }
    void Vibrate(std::span<const std::int64_t> pattern, int repeat) override {
        // Keeps only the pattern's length and repeat index, as in "pattern 4 repeat -1".
        calls.push_back("pattern " + std::to_string(pattern.size()) + " repeat " + std::to_string(repeat));
    }
    void Vibrate(const toolkit::VibrationEffect& e) override {
        // The function name comes first, then the timings, then the amplitudes marked with @: 25
        // ms at 64 becomes "createOneShot 25 @64". An effect without amplitudes ends after its
        // timings.
        std::string line = e.function;
        for (auto t : e.timings) line += " " + std::to_string(t);
        for (int a : e.amplitudes) line += " @" + std::to_string(a);
        calls.push_back(line);
    }
    void Cancel() override { calls.push_back("cancel"); }
};

class VibrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // Forgets the last request; otherwise the throttle could swallow the first one of the next
        // test.
        VibrationManager::ResetState();
        VibrationManager::Enabled = true;
        VibrationManager::LogEnabled = true;
        // The test keeps its own share of the phone, so it can read the recorded calls after
        // handing it over.
        phone = std::make_shared<FakeVibrator>();
        AndroidVibrationManager::SetVibrator(phone);
    }
    void TearDown() override {
        AndroidVibrationManager::SetVibrator(nullptr);
        VibrationManager::ResetState();
        // The throttle test changes this window, and the log test counts on 0.1 s.
        VibrationManager::MinDelay = 0.1f;
        toolkit::DesktopVibrator::cameraShakeEnabled = false;
        Time::Reset();
    }
    // Sets the game clock without ticking a scene, so requests can be placed at exact moments.
    static void At(double seconds) { Time::State().gameTime = seconds; }

    std::shared_ptr<FakeVibrator> phone;
};

TEST_F(VibrationTest, TheThrottleDropsOnlyRequestsNoStrongerThanTheLastWithinTheWindow) {
    // Times and window are exact in binary, so the edges are the edges.
    VibrationManager::MinDelay = 0.25f;
    struct Step { double at; VibrationType type; bool felt; };
    // Only played requests move the window. The SMALL at 1.25 is a full 0.25 after the first
    // SMALL, yet it is dropped because the MEDIUM played 0.0625 before it. The dropped BIG at 1.5
    // does not restart the window, or the MEDIUM at 1.5625 would be dropped too.
    const std::vector<Step> steps{
        {1.0, VT::SMALL, true},     // the first one always passes
        {1.125, VT::SMALL, false},  // equal, inside the window
        {1.1875, VT::MEDIUM, true}, // stronger passes at once
        {1.25, VT::SMALL, false},   // weaker, inside the new window
        {1.3125, VT::BIG, true},
        {1.5, VT::BIG, false},      // 0.1875 after the BIG
        {1.5625, VT::MEDIUM, true}, // exactly MinDelay after: the window has passed
        {1.5625, VT::MEDIUM, false},// same instant, equal
    };
    for (const Step& s : steps) {
        At(s.at);
        const std::size_t before = phone->calls.size();
        VibrationManager::Vibrate(s.type);
        EXPECT_EQ(phone->calls.size() - before, s.felt ? 1u : 0u)
            << toolkit::VibrationTypeName(s.type) << " at " << s.at;
    }
    EXPECT_EQ(VibrationManager::LastVibrationType(), VT::MEDIUM);
    EXPECT_FLOAT_EQ(VibrationManager::LastVibrationFrameTime(), 1.5625f);
}

TEST_F(VibrationTest, AnIgnoredRequestIsLoggedWithItsTypesAndTheTimeSinceTheLast) {
    LogCapture logs;
    At(2.0);
    VibrationManager::Vibrate(VT::SMALL);
    At(2.05);
    VibrationManager::Vibrate(VT::SMALL);
    // The expected text stops at 0.05, so further digits of the measured time may follow.
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "Vibration ignored (lower or equal type SMALL / SMALL and delay not done 0.05"));
    VibrationManager::Vibrate(VT::BIG);
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "Vibrate BIG")) << "a BIG 0.05 s after a SMALL is played";
    At(2.15);
    // MEDIUM is weaker than the last played BIG, so it passes only because the window is over.
    VibrationManager::Vibrate(VT::MEDIUM);
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "Vibrate MEDIUM")) << "0.1 s after the BIG";
    // Three entries for four requests: the SMALL at 2.05 never reached the phone.
    EXPECT_EQ(phone->calls, (std::vector<std::string>{"createOneShot 25 @64", "createOneShot 300 @-1",
                                                     "createOneShot 100 @128"}));
}

TEST_F(VibrationTest, DisabledOnlyLogsAndQuietLogsNothing) {
    VibrationManager::Enabled = false;
    {
        LogCapture logs;
        VibrationManager::Vibrate(VT::BIG);
        ASSERT_EQ(logs.Lines().size(), 1u);
        EXPECT_EQ(logs.Lines()[0].message, "Vibration disabled");
        EXPECT_TRUE(phone->calls.empty());
    }
    VibrationManager::Enabled = true;
    VibrationManager::LogEnabled = false;
    LogCapture logs;
    // The clock has not moved since the disabled BIG. This weaker request still plays, so a
    // disabled one must not be remembered as the last.
    VibrationManager::Vibrate(VT::SMALL);
    // Dropped by the throttle, and with logging off even that leaves no line.
    VibrationManager::Vibrate(VT::SMALL);
    EXPECT_TRUE(logs.Lines().empty());
    EXPECT_EQ(phone->calls.size(), 1u);
}

TEST_F(VibrationTest, OldOrUnreadableSdkLevelsUseTheLegacyCallsAndAnswersAreCached) {
    struct Case { std::optional<int> sdk; const char* oneShot; bool amplitudeControl; };
    // Android has vibration effects from API level 26 on, so 26 and 25 sit on either side of the
    // switch. The legacy call takes no amplitude, and the 64 is lost in "vibrate 25".
    for (const Case& c : std::vector<Case>{{30, "createOneShot 25 @64", true},
                                           {26, "createOneShot 25 @64", true},
                                           {25, "vibrate 25", false},
                                           {std::nullopt, "vibrate 25", false}}) {
        phone = std::make_shared<FakeVibrator>();
        phone->sdk = c.sdk;
        // Setting a vibrator must also discard the cached level, or the later cases would be
        // judged by the 30 of the first.
        AndroidVibrationManager::SetVibrator(phone);
        AndroidVibrationManager::CreateOneShot(25, 64);
        // Android reads a pattern as waits and pulses in turn: wait 0, buzz 50, wait 20, buzz 50
        // ms. A repeat of -1 plays it once.
        const std::int64_t pattern[] = {0, 50, 20, 50};
        AndroidVibrationManager::CreateWaveform(pattern, -1);
        // The phone itself always answers true, so a false here comes from the SDK level.
        EXPECT_EQ(AndroidVibrationManager::HasAmplituideControl(), c.amplitudeControl);
        ASSERT_EQ(phone->calls.size(), 2u);
        EXPECT_EQ(phone->calls[0], c.oneShot);
        EXPECT_EQ(phone->calls[1], c.amplitudeControl ? "createWaveform 0 50 20 50" : "pattern 4 repeat -1");
        EXPECT_EQ(phone->sdkQueries, 1) << "looked up once";
        // A level that could not be read is reported as -1.
        EXPECT_EQ(AndroidVibrationManager::GetSDKInt(), c.sdk.value_or(-1));
    }
}

TEST_F(VibrationTest, OnTheDesktopAVibrationIsALogLineAndWhenAskedACameraShake) {
    AndroidVibrationManager::SetVibrator(nullptr);  // the desktop stand-in
    engine::Scene scene;
    auto* shake = scene.CreateObject("Main Camera")->AddComponent<toolkit::VibrationCameraShake>();
    std::vector<std::pair<float, float>> asked;
    // Listens alongside the shake itself, recording the seconds and strength asked for.
    toolkit::DesktopVibrator::onCameraShake.Add(shake, [&](float s, float k) { asked.emplace_back(s, k); });

    LogCapture logs;
    At(1.0);
    VibrationManager::Vibrate(VT::MEDIUM);
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "Desktop vibrator: createOneShot [100] ms at amplitude 128"));
    EXPECT_TRUE(asked.empty()) << "the debug setting is off";

    toolkit::DesktopVibrator::cameraShakeEnabled = true;
    At(2.0);
    VibrationManager::Vibrate(VT::BIG);
    ASSERT_EQ(asked.size(), 1u);
    // The 300 ms of a BIG, in seconds.
    EXPECT_FLOAT_EQ(asked[0].first, 0.3f);
    // BIG carries the default amplitude of -1, so a fixed strength takes its place, scaled from
    // 0..255 to 0..1.
    EXPECT_FLOAT_EQ(asked[0].second, toolkit::DesktopVibrator::kDefaultStrength / 255.0f);

    EXPECT_TRUE(shake->Shaking());
    // Must be read before the first tick, which moves the camera.
    const glm::vec3 rest = shake->GetTransform().LocalPosition();
    scene.Tick(0.1f);
    EXPECT_NE(shake->GetTransform().LocalPosition(), rest);
    // With the first tick this makes 0.5 s, well past the 0.3 s of the shake.
    for (int i = 0; i < 4; ++i) scene.Tick(0.1f);
    EXPECT_FALSE(shake->Shaking());
    EXPECT_EQ(shake->GetTransform().LocalPosition(), rest) << "the camera comes back where it was";

    EXPECT_FALSE(toolkit::IosTapticManager::IsSupport());
    // Unsupported on this platform, yet the call must still leave a log line.
    toolkit::IosTapticManager::Impact(toolkit::IosTapticManager::ImpactFeedback::Heavy);
    EXPECT_TRUE(logs.Contains("impact Heavy"));
}

}  // namespace

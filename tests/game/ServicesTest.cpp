/*
 * Checks the desktop publisher services and the interstitial pacing on a clock moved by hand. The
 * service tests add seconds to the engine's real time, then call Update() or ShowInterstitial(),
 * and read the outcome from the recorded answers, the shown count, the captured log or the
 * analytics file. The pacing table goes round the services and passes times straight to
 * InterstitialPacing. Ad availability and the current instance are static state, so the tests that
 * change them rely on their being put back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/DesktopPublisherServices.h"
#include "game/services/InterstitialPacing.h"
#include "game/services/PublisherServices.h"
#include "tests/game/ScenarioSupport.h"

namespace {

using engine::LogCapture;
using game::DesktopPublisherServices;
using Outcome = DesktopPublisherServices::VideoOutcome;

class ServicesTest : public ::testing::Test {
protected:
    // The tests only add to realTime, so time left over from an earlier test would shift the
    // pacing limits they count on.
    void SetUp() override { engine::Time::Reset(); }
    // The switch is static: a test that turns ads off would otherwise leave them off for the tests
    // after it.
    void TearDown() override { DesktopPublisherServices::SetAdsAvailable(true); }
    void AdvanceRealTime(double seconds) { engine::Time::State().realTime += seconds; }

    scenario::TempFolder folder;
    // Declared after folder and before services: the path needs the folder, and services keeps a
    // pointer to the log, so it has to be destroyed first.
    game::AnalyticsLog log{folder.Path() / "analytics.jsonl"};
    DesktopPublisherServices services{&log};
    std::vector<bool> answers;
    // The callback holds this fixture and appends each answer, so the size of answers also reveals
    // a video that answered twice.
    game::PublisherServices::RewardedVideoCallback Record() {
        return [this](bool watched) { answers.push_back(watched); };
    }
};

TEST_F(ServicesTest, ARewardedVideoAnswersOnceWhenItEnds) {
    services.videoDurationSeconds = 2.0f;
    services.ShowRewardedVideo("", Record());
    services.Update();
    // 1.9 s is short of the 2 s video; the next 0.2 s make it 2.1 s. The second Update() after
    // that shows that an ended video does not answer again.
    AdvanceRealTime(1.9);
    services.Update();
    EXPECT_TRUE(answers.empty());
    AdvanceRealTime(0.2);
    services.Update();
    services.Update();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(services.PendingVideoCount(), 0u);
}

struct VideoCase {
    Outcome outcome;
    float duration;
    bool watched;
    // True when the callback runs inside ShowRewardedVideo itself, before an Update().
    bool answeredAtOnce;
};

class ServicesVideoTest : public ServicesTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(ServicesVideoTest, OutcomeAndTiming) {
    services.videoOutcome = GetParam().outcome;
    services.videoDurationSeconds = GetParam().duration;
    services.ShowRewardedVideo("", Record());
    EXPECT_EQ(answers.size(), GetParam().answeredAtOnce ? 1u : 0u);
    // Longer than the durations in the table. Comparing the whole vector afterwards also catches a
    // second answer in the cases that answered at once.
    AdvanceRealTime(10);
    services.Update();
    EXPECT_EQ(answers, std::vector<bool>{GetParam().watched});
}

// A skipped video still takes its duration before it answers false, while an unavailable one
// ignores its 1 s and answers at once, as does a watched video of zero length.
INSTANTIATE_TEST_SUITE_P(Cases, ServicesVideoTest,
                         ::testing::Values(VideoCase{Outcome::Watched, 1.0f, true, false},
                                           VideoCase{Outcome::Watched, 0.0f, true, true},
                                           VideoCase{Outcome::Skipped, 1.0f, false, false},
                                           VideoCase{Outcome::Unavailable, 1.0f, false, true}));

TEST_F(ServicesTest, AnAnswerMayAskForTheNextVideo) {
    services.videoDurationSeconds = 1.0f;
    // The new request arrives while Update() is delivering the first answer, so the pending videos
    // must stand being added to at that moment.
    services.ShowRewardedVideo("", [&](bool watched) {
        answers.push_back(watched);
        services.ShowRewardedVideo("", Record());
    });
    AdvanceRealTime(1.5);
    services.Update();
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(services.PendingVideoCount(), 1u);  // the second one plays from now
    AdvanceRealTime(1.5);
    services.Update();
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(ServicesTest, EveryCallIsLogged) {
    LogCapture logs;
    services.SetInterstitialAdsDisplayConditions(30, 30, 3, 5);
    services.OnGamePlayed();
    services.ReportLevelStart("level_4");
    services.ReportLevelEnd(false, 37, "level_4");
    EXPECT_TRUE(logs.Contains("30 s between, at most 3 games between, 5 s after a rewarded video"));
    EXPECT_TRUE(logs.Contains("game played"));
    EXPECT_TRUE(logs.Contains("level start \"level_4\""));
    EXPECT_TRUE(logs.Contains("level end \"level_4\" failed, score 37"));
}

TEST_F(ServicesTest, LevelReportsAreLinesOfTheAnalyticsLog) {
    services.ReportLevelStart("level_4");
    services.ReportLevelEnd(true, 37, "level_4");
    // The log object is still open here, so each report must have reached the file by the time the
    // call returns.
    std::ifstream in(log.Path());
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_start");
    EXPECT_EQ(lines[0]["source"], "publisher");
    EXPECT_EQ(lines[0]["level"], "level_4");
    EXPECT_EQ(lines[1]["event"], "level_end");
    EXPECT_EQ(lines[1]["completed"], true);
    EXPECT_EQ(lines[1]["score"], 37);
}

TEST_F(ServicesTest, WithAdsOffNoVideoIsAvailableAndRequestsAnswerFalseAtOnce) {
    EXPECT_TRUE(services.IsRewardedVideoAvailable());
    DesktopPublisherServices::SetAdsAvailable(false);
    EXPECT_FALSE(services.IsRewardedVideoAvailable());
    services.ShowRewardedVideo("Revive", Record());
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(services.PendingVideoCount(), 0u);
    AdvanceRealTime(100);
    services.ShowInterstitial();
    EXPECT_EQ(services.InterstitialsShown(), 0);
}

// The interstitial pacing at 30 s before the first, 30 s between two, at most
// 3 games between two, 5 s after a rewarded video.
struct PacingCase {
    const char* name;
    std::optional<double> lastInterstitial;
    std::optional<double> lastRewardedEnd;
    int games;
    double now;
    bool shows;
    friend std::ostream& operator<<(std::ostream& os, const PacingCase& c) { return os << c.name; }
};

class PacingTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(PacingTest, WhetherAnInterstitialMayShow) {
    const PacingCase& c = GetParam();
    game::InterstitialPacing pacing;
    pacing.SetConditions({30.0f, 30.0f, 3, 5.0f});
    // The games come last so that they count as played since the interstitial.
    if (c.lastInterstitial) pacing.OnInterstitialShown(*c.lastInterstitial);
    if (c.lastRewardedEnd) pacing.OnRewardedVideoEnded(*c.lastRewardedEnd);
    for (int i = 0; i < c.games; ++i) pacing.OnGamePlayed();
    EXPECT_EQ(pacing.CanShow(c.now), c.shows);
}

// The limits are inclusive. After an interstitial at 40 s, 69.9 s with 2 games is refused, 70 s is
// enough without games, and 3 games are enough at 45 s. After a rewarded video ending at 60 s
// nothing shows before 65 s, however many games were played.
INSTANTIATE_TEST_SUITE_P(
    Cases, PacingTest,
    ::testing::Values(PacingCase{"BeforeTheFirstDelay", {}, {}, 5, 29.9, false},
                      PacingCase{"AfterTheFirstDelay", {}, {}, 0, 30.0, true},
                      PacingCase{"SoonAfterTheLastOne", 40.0, {}, 2, 69.9, false},
                      PacingCase{"BetweenDelayPassed", 40.0, {}, 0, 70.0, true},
                      PacingCase{"EnoughGamesSinceTheLastOne", 40.0, {}, 3, 45.0, true},
                      PacingCase{"JustAfterARewardedVideo", {}, 60.0, 0, 64.9, false},
                      PacingCase{"RewardedVideoLongEnoughAgo", {}, 60.0, 0, 65.0, true},
                      PacingCase{"GamesDoNotSkipTheRewardedPause", 40.0, 60.0, 9, 62.0, false},
                      // The clock started again (a new session): the old ones are forgotten.
                      PacingCase{"ANewSession", 500.0, 500.0, 0, 31.0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesTest, InterstitialsCountGamesAndTheEndOfRewardedVideos) {
    services.SetInterstitialAdsDisplayConditions(30, 30, 1, 5);
    AdvanceRealTime(31);
    services.ShowInterstitial();
    services.ShowInterstitial();
    EXPECT_EQ(services.InterstitialsShown(), 1) << "the second waits 30 s or a game";
    services.OnGamePlayed();
    services.ShowInterstitial();
    EXPECT_EQ(services.InterstitialsShown(), 2);

    services.videoDurationSeconds = 1.0f;
    services.ShowRewardedVideo("", Record());
    // The end counts from the Update() that notices it, at 31 + 40 = 71 s, not from 32 s. So 75 s
    // is refused and 76 s shows; the 30 s since the interstitial at 31 s have passed by then.
    AdvanceRealTime(40);
    services.Update();  // the video ends now
    AdvanceRealTime(4);
    services.ShowInterstitial();
    EXPECT_EQ(services.InterstitialsShown(), 2) << "5 s after a rewarded video";
    AdvanceRealTime(1);
    services.ShowInterstitial();
    EXPECT_EQ(services.InterstitialsShown(), 3);
}

TEST(ServicesInstanceTest, DesktopUntilReplaced) {
    EXPECT_NE(dynamic_cast<DesktopPublisherServices*>(&game::PublisherServices::Instance()), nullptr);
    auto mine = std::make_shared<DesktopPublisherServices>();
    game::PublisherServices::SetInstance(mine);
    EXPECT_EQ(&game::PublisherServices::Instance(), mine.get());
    game::PublisherServices::SetInstance(nullptr);
    // mine is still held here, so its address cannot have been reused and the comparison is
    // meaningful.
    EXPECT_NE(&game::PublisherServices::Instance(), mine.get());
}

}  // namespace

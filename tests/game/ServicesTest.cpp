#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "game/services/DesktopPublisherServices.h"
#include "game/services/PublisherServices.h"

namespace {

using engine::LogCapture;
using game::DesktopPublisherServices;
using Outcome = DesktopPublisherServices::VideoOutcome;

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Time::Reset(); }
    void AdvanceRealTime(double seconds) { engine::Time::State().realTime += seconds; }

    DesktopPublisherServices services;
    std::vector<bool> answers;
    game::PublisherServices::RewardedVideoCallback Record() {
        return [this](bool watched) { answers.push_back(watched); };
    }
};

TEST_F(ServicesTest, ARewardedVideoAnswersOnceWhenItEnds) {
    services.videoDurationSeconds = 2.0f;
    services.ShowRewardedVideo(Record());
    services.Update();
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
    bool answeredAtOnce;
};

class ServicesVideoTest : public ServicesTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(ServicesVideoTest, OutcomeAndTiming) {
    services.videoOutcome = GetParam().outcome;
    services.videoDurationSeconds = GetParam().duration;
    services.ShowRewardedVideo(Record());
    EXPECT_EQ(answers.size(), GetParam().answeredAtOnce ? 1u : 0u);
    AdvanceRealTime(10);
    services.Update();
    EXPECT_EQ(answers, std::vector<bool>{GetParam().watched});
}

INSTANTIATE_TEST_SUITE_P(Cases, ServicesVideoTest,
                         ::testing::Values(VideoCase{Outcome::Watched, 1.0f, true, false},
                                           VideoCase{Outcome::Watched, 0.0f, true, true},
                                           VideoCase{Outcome::Skipped, 1.0f, false, false},
                                           VideoCase{Outcome::Unavailable, 1.0f, false, true}));

TEST_F(ServicesTest, AnAnswerMayAskForTheNextVideo) {
    services.videoDurationSeconds = 1.0f;
    services.ShowRewardedVideo([&](bool watched) {
        answers.push_back(watched);
        services.ShowRewardedVideo(Record());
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

TEST(ServicesInstanceTest, DesktopUntilReplaced) {
    EXPECT_NE(dynamic_cast<DesktopPublisherServices*>(&game::PublisherServices::Instance()), nullptr);
    auto mine = std::make_shared<DesktopPublisherServices>();
    game::PublisherServices::SetInstance(mine);
    EXPECT_EQ(&game::PublisherServices::Instance(), mine.get());
    game::PublisherServices::SetInstance(nullptr);
    EXPECT_NE(&game::PublisherServices::Instance(), mine.get());
}

}  // namespace

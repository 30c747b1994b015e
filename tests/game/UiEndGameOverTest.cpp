// The game-over screen in the real game: the revive offer and its countdown
// in real time, the revive after a watched video, the retry, and the best
// score to beat.

#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Time.h"
#include "game/app/AppController.h"
#include "game/run/CoreController.h"
#include "game/run/CoreDef.h"
#include "game/run/ScoreController.h"
#include "game/ui/UIBestScorePanel.h"
#include "toolkit/localization/TextWrapper.h"
#include "tests/game/UiEndScreenSupport.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/ui/UIIncrementableGauge.h"

namespace {

using scenario::Game;
using uiend::Screens;

class UiEndGameOver : public ::testing::Test {
protected:
    // The time scale is static and the paused case leaves it at 0, which would freeze the tests
    // that run afterwards.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    // The gauge holds the share of time left, from 1 when the offer appears down to 0.
    float Countdown() { return screens.gameOver->respawnGauge->CurrentValue(); }
    float ReviveSeconds() { return game.Core().GetCoreDef()->maxReviveDuration; }
    bool OfferShown() { return screens.Shown("GameOver/Respawn"); }
    bool RetryShown() { return screens.Shown("GameOver/Retry"); }

    // Members are built in this order: the services before the game that runs with them, and the
    // screens last because they are given the game.
    uiend::FreshServices services;
    Game game;
    Screens screens{game};
};

class UiEndGameOverCountdown : public UiEndGameOver, public ::testing::WithParamInterface<float> {};

TEST_P(UiEndGameOverCountdown, TheOfferEmptiesOverTheReviveDurationOfRealTimeThenTheRetryComes) {
    screens.Lose();
    ASSERT_TRUE(screens.gameOver->IsShown());
    // Set only after the loss, so the run itself plays at normal speed and just the countdown is
    // put to the test. At scale 0 it must empty just as fast.
    engine::Time::SetTimeScale(GetParam());
    EXPECT_TRUE(OfferShown());
    EXPECT_FALSE(RetryShown());
    // Player levels count from zero and the screen counts from one.
    EXPECT_EQ(screens.gameOver->levelCounter->CurrentValue(), game.Host().PlayerLevel() + 1);
    EXPECT_NEAR(Countdown(), 1.0f, 0.05f);
    const float duration = ReviveSeconds();
    // The tolerance of 0.05 is a share of this duration. Above one second it covers at least three
    // frames at 60 a second, enough for the few that pass around the loss.
    ASSERT_GT(duration, 1.0f);
    screens.Seconds(duration / 2.0f);
    EXPECT_NEAR(Countdown(), 0.5f, 0.05f);
    EXPECT_TRUE(OfferShown());
    // Both waits add up to the duration plus 0.1 s, so the end is surely passed and not just
    // touched.
    screens.Seconds(duration / 2.0f + 0.1f);
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(RetryShown());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, UiEndGameOverCountdown, ::testing::Values(1.0f, 0.0f),
                         [](const auto& info) { return info.param == 0.0f ? "Paused" : "Running"; });

TEST_F(UiEndGameOver, AWatchedReviveVideoResumesTheRun) {
    screens.Lose();
    screens.Seconds(0.5f);
    screens.Tap("GameOver/Respawn/ReviveButton");
    ASSERT_TRUE(screens.VideoShowing());
    EXPECT_EQ(screens.Ads()->ShowingType(), "Revive");
    screens.WatchVideo();
    EXPECT_EQ(game.State(), "GS_STARTED");
    // The revive is spent; a second loss in this run would bring no offer.
    EXPECT_FALSE(game.Core().CanRevive());
    EXPECT_FALSE(screens.gameOver->IsShown());
}

TEST_F(UiEndGameOver, AReviveVideoNotWatchedLeavesTheRunLost) {
    screens.Lose();
    screens.Tap("GameOver/Respawn/ReviveButton");
    screens.SkipVideo();
    EXPECT_EQ(game.State(), "GS_GAME_OVER");
    // A skipped video costs nothing: the revive is still there and the run stays lost.
    EXPECT_TRUE(game.Core().CanRevive());
    EXPECT_TRUE(screens.gameOver->IsShown());
    EXPECT_TRUE(OfferShown()) << "the countdown goes on";
}

struct NoOfferCase {
    const char* name;
    bool adsAvailable;
    bool reviveUsed;
    // GoogleTest prints the parameter of a failed case through this operator instead of its raw
    // bytes.
    friend std::ostream& operator<<(std::ostream& os, const NoOfferCase& c) { return os << c.name; }
};

class UiEndGameOverNoOffer : public UiEndGameOver, public ::testing::WithParamInterface<NoOfferCase> {};

TEST_P(UiEndGameOverNoOffer, OnlyTheRetryIsOffered) {
    game::DesktopPublisherServices::SetAdsAvailable(GetParam().adsAvailable);
    screens.Lose();
    // The first loss still has its offer. Reviving directly, without a video, uses it up, so the
    // second loss is the one checked below. The two frames after each call let the screens follow
    // the change of state.
    if (GetParam().reviveUsed) {
        game.Core().Revive();
        game.RunFrames(2);
        game.Core().GameOver();
        game.RunFrames(2);
    }
    ASSERT_TRUE(screens.gameOver->IsShown());
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(RetryShown());
}

INSTANTIATE_TEST_SUITE_P(Cases, UiEndGameOverNoOffer,
                         ::testing::Values(NoOfferCase{"NoVideo", false, false},
                                           NoOfferCase{"ReviveUsed", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiEndGameOver, NoThanksShowsTheRetryAndTheRetryGoesBackToTheMenu) {
    const std::int64_t level = game.Host().PlayerLevel();
    screens.Lose();
    screens.Tap("GameOver/Respawn/NoThanksButton");
    EXPECT_FALSE(OfferShown());
    ASSERT_TRUE(RetryShown());
    screens.Tap("GameOver/Retry/RetryButton");
    screens.Seconds(0.3f);
    EXPECT_EQ(game.State(), "GS_WARMUP");
    EXPECT_TRUE(screens.mainMenu->IsShown());
    EXPECT_FALSE(screens.gameOver->IsShown());
    EXPECT_EQ(game.Host().PlayerLevel(), level) << "the same level again";
}

struct BestCase {
    std::int64_t savedBest;
    std::int64_t runScore;
    const char* shown;  // the panel's text, or null when it is hidden
    friend std::ostream& operator<<(std::ostream& os, const BestCase& c) {
        return os << "best " << c.savedBest << " run " << c.runScore;
    }
};

class UiEndGameOverBest : public UiEndGameOver, public ::testing::WithParamInterface<BestCase> {};

TEST_P(UiEndGameOverBest, ShowsTheSavedBestToBeatUnderTheTitle) {
    const BestCase& c = GetParam();
    // Saved before the run starts, so it is the record that the run has to beat.
    game.Host().App()->Data().inventory.SetCount(game::SavedDataTUType::BEST_SCORE_DEFAULT, c.savedBest);
    screens.StartPlainRun();
    // Sets the score directly, so the run need not be played. A run of 250 against a saved 100
    // shows 250: the record is updated before the panel reads it. A run of 120 against 345 leaves
    // 345.
    game.Core().scoreController->InitScore(c.runScore);
    game.Core().GameOver();
    game.RunFrames(2);
    ASSERT_TRUE(screens.gameOver->IsShown());
    game::UIBestScorePanel* panel = screens.gameOver->bestScorePanel.Get();
    ASSERT_NE(panel, nullptr) << "the shipped screen wires its best score panel";
    EXPECT_EQ(screens.Shown("GameOver/Best"), c.shown != nullptr);
    // With no best score the panel is hidden and its text does not matter.
    if (!c.shown) return;
    const auto* text = screens.UiNode("GameOver/Best/Value")->GetComponent<toolkit::TextWrapper>();
    ASSERT_NE(text, nullptr);
    // Only two frames have passed since the loss, so a number that counted up would still be on
    // its way.
    EXPECT_EQ(text->Text(), c.shown) << "shown as it is, without counting up";
}

INSTANTIATE_TEST_SUITE_P(Cases, UiEndGameOverBest,
                         ::testing::Values(BestCase{345, 120, "BEST TO BEAT 345"},
                                           // The lost run itself set the record.
                                           BestCase{100, 250, "BEST TO BEAT 250"},
                                           BestCase{0, 0, nullptr}));

}  // namespace

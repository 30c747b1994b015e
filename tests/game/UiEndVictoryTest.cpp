// The victory screen in the real game: what it shows for the run, the two
// ways to the coins (collect, or the gauge and a rewarded video) credited
// exactly once, and the way back to the main menu.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "engine/core/Transform.h"
#include "game/ui/UIGaugeMultiply.h"
#include "game/ui/UIValueForGaugeMultiply.h"
#include "tests/game/UiEndScreenSupport.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace {

using scenario::Game;
using uiend::Screens;

// Wins runs in the full game with chosen scores and checks what reaches the player's coins. Win
// plays and wins a run, lets the counters settle and notes the balance, so the tests measure just
// what follows. From there a test may tap the collect button, or tap the gauge and then watch or
// close the video, and wait for the menu. The members services, game and screens are declared in
// the order they need: the ad services are cleared before the game is built, and Screens looks up
// its screens in a game that already exists.
class UiEndVictory : public ::testing::Test {
protected:
    std::int64_t Coins() { return game.Host().Coins(); }
    game::UIValueForGaugeMultiply& Gauge() { return *screens.victory->currencyMultiplierGaugeButton; }
    float CursorX() { return Gauge().gaugeMultiply->cursor->GetTransform().LocalPosition().x; }
    // Won, the screen up and its counters settled.
    void Win(std::int64_t score, int mult) {
        screens.WinWith(score, mult);
        ASSERT_TRUE(screens.victory->IsShown());
        screens.Seconds(1.5f);
        coinsBefore = Coins();
    }
    // Past the level-rewards popup, if the win brought one up.
    bool BackAtTheMenu() {
        screens.PassLevelRewards();
        return screens.mainMenu->IsShown() && game.State() == "GS_WARMUP";
    }

    uiend::FreshServices services;
    Game game;
    Screens screens{game};
    std::int64_t coinsBefore = 0;
};

TEST_F(UiEndVictory, ShowsTheLevelTheCoinsCountedUpTheFinishMultiplierAndTheNewBest) {
    const std::int64_t level = game.Host().PlayerLevel();
    // WinWith, not Win: Win waits 1.5 s, by which time the count from 0 to 50 * 3 = 150 would be
    // over.
    screens.WinWith(50, 3);
    ASSERT_TRUE(screens.victory->IsShown());
    EXPECT_FALSE(screens.mainMenu->IsShown());
    EXPECT_LT(screens.victory->scoreCounter->CurrentValue(), 150) << "the coins count up from 0";
    screens.Seconds(1.5f);
    EXPECT_EQ(screens.victory->scoreCounter->CurrentValue(), 150);
    EXPECT_EQ(screens.victory->levelCounter->CurrentValue(), level + 1) << "the level just cleared";
    EXPECT_TRUE(screens.Shown("Victory/Top/Coins/Mult"));
    EXPECT_EQ(screens.victory->multCurrency->CurrentValue(), 3);
    EXPECT_TRUE(screens.Shown("Victory/Top/Best")) << "a first win is a new best";
    EXPECT_TRUE(Gauge().gaugeMultiply->Started);
    // Win was not called, so coinsBefore holds no reading; a new game starts with 0 coins.
    EXPECT_EQ(Coins(), 0) << "nothing credited before a choice";
}

struct ContinueCase {
    std::int64_t score;
    int mult;
    bool coinsButton, multBadge;
    friend std::ostream& operator<<(std::ostream& os, const ContinueCase& c) {
        return os << "score " << c.score << " x" << c.mult;
    }
};

class UiEndVictoryContinue : public UiEndVictory, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(UiEndVictoryContinue, TheContinueButtonAndTheMultiplierBadgeFitTheRun) {
    const ContinueCase& c = GetParam();
    Win(c.score, c.mult);
    // The same flag is read both ways, so just one of the two continue buttons may show.
    EXPECT_EQ(screens.Shown("Victory/ContinueCoins"), c.coinsButton);
    EXPECT_EQ(screens.Shown("Victory/ContinueNoCoins"), !c.coinsButton);
    EXPECT_EQ(screens.Shown("Victory/Top/Coins/Mult"), c.multBadge);
    EXPECT_TRUE(screens.Shown("Victory/GaugeMultiply")) << "the gauge swings whatever the score";
    const float x = CursorX();
    screens.Seconds(0.2f);
    EXPECT_NE(CursorX(), x);
}

// A score of 0 and a negative one both get the button without coins; 40 gets the coins button, and
// the badge appears at x2 but not at x1.
INSTANTIATE_TEST_SUITE_P(Runs, UiEndVictoryContinue,
                         ::testing::Values(ContinueCase{0, 1, false, false}, ContinueCase{-1, 1, false, false},
                                           ContinueCase{40, 1, true, false},
                                           ContinueCase{40, 2, true, true}));

TEST_F(UiEndVictory, CollectCreditsTheCoinsOnceThenGoesBackToTheMenuAfterAPause) {
    Win(50, 3);
    screens.Tap("Victory/ContinueCoins");
    EXPECT_EQ(Coins(), coinsBefore + 150);
    EXPECT_FALSE(screens.Interactable("Victory/ContinueCoins"));
    EXPECT_FALSE(screens.Interactable("Victory/GaugeMultiply/Button")) << "the gauge cannot credit again";
    // Called directly, past the locked buttons, to show that the screen and the gauge themselves
    // refuse a second credit; the balance at the end would expose one.
    screens.victory->CollectAndContinue();
    Gauge().ButtonTapped();
    screens.Seconds(0.2f);
    EXPECT_TRUE(screens.victory->IsShown()) << "a short pause first";
    EXPECT_FALSE(screens.VideoShowing());
    screens.Seconds(0.4f);
    EXPECT_TRUE(BackAtTheMenu());
    EXPECT_EQ(Coins(), coinsBefore + 150) << "credited once";
}

struct MultiplyCase {
    std::int64_t scoreBeforeFinish;
    int mult;
    friend std::ostream& operator<<(std::ostream& os, const MultiplyCase& c) {
        return os << "score " << c.scoreBeforeFinish << " x" << c.mult;
    }
};

class UiEndVictoryMultiply : public UiEndVictory, public ::testing::WithParamInterface<MultiplyCase> {};

TEST_P(UiEndVictoryMultiply, AWatchedVideoCreditsTheCoinsTimesTheGaugeOnce) {
    Win(GetParam().scoreBeforeFinish, GetParam().mult);
    const std::int64_t runCoins = GetParam().scoreBeforeFinish * GetParam().mult;
    screens.Tap("Victory/GaugeMultiply/Button");
    // Read after the tap, when the gauge has stopped, so it is the multiplier the credit will use.
    const int whole = Gauge().WholeMultiplier();
    ASSERT_GE(whole, 2);
    EXPECT_FALSE(screens.VideoShowing()) << "the gauge holds still a moment first";
    // 0.45 s passes the gauge's own 0.4 s delay before OnStop, which the video waits for.
    screens.Seconds(0.45f);
    ASSERT_TRUE(screens.VideoShowing());
    EXPECT_EQ(screens.Ads()->ShowingType(), "multiplyCoins");
    EXPECT_FALSE(screens.Interactable("Victory/ContinueCoins")) << "no collect while the video plays";
    EXPECT_EQ(Coins(), coinsBefore) << "nothing before the video is seen";

    screens.WatchVideo();
    // In the second case the run is worth 1,000,000,000 * 2 = 2,000,000,000, and even a gauge at
    // x2 makes that 4,000,000,000, so the credit is capped at 2,147,483,647. In the first, a gauge
    // at x4 gives 150 * 4 = 600. The type is spelled out because the limit is an int and the
    // product is not.
    const std::int64_t expected = std::min<std::int64_t>(runCoins * whole, std::numeric_limits<int>::max());
    EXPECT_EQ(Coins(), coinsBefore + expected);
    EXPECT_FALSE(screens.Interactable("Victory/ContinueCoins"));
    // The run's coins are already paid out, so this call must not add them again.
    screens.victory->CollectAndContinue();
    screens.Seconds(0.5f);
    EXPECT_TRUE(BackAtTheMenu());
    EXPECT_EQ(Coins(), coinsBefore + expected) << "credited once";
}

INSTANTIATE_TEST_SUITE_P(Runs, UiEndVictoryMultiply,
                         ::testing::Values(MultiplyCase{50, 3},
                                           // Beyond a 32-bit count: clamped, never wrapped.
                                           MultiplyCase{1'000'000'000, 2}));

TEST_F(UiEndVictory, AVideoNotWatchedCreditsNothingAndLeavesCollectAsTheWayOn) {
    Win(50, 3);
    screens.Tap("Victory/GaugeMultiply/Button");
    screens.Seconds(0.45f);
    screens.SkipVideo();
    EXPECT_EQ(Coins(), coinsBefore);
    EXPECT_TRUE(screens.victory->IsShown());
    const float x = CursorX();
    screens.Seconds(0.5f);
    EXPECT_EQ(CursorX(), x) << "the stopped gauge does not restart";
    EXPECT_FALSE(screens.Interactable("Victory/GaugeMultiply/Button"));
    // The closed video gives the collect button back while the gauge's stays locked; the rest of
    // the test goes through it.
    ASSERT_TRUE(screens.Interactable("Victory/ContinueCoins"));

    screens.Tap("Victory/ContinueCoins");
    // The whole 50 * 3 = 150 is still due: neither the tapped multiplier nor the closed video
    // changes it.
    EXPECT_EQ(Coins(), coinsBefore + 150);
    screens.Seconds(0.5f);
    EXPECT_TRUE(BackAtTheMenu());
}

}  // namespace

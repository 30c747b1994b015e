// The real finish: doors that open for a rich enough character, the zone it
// stops in, the multiplied score, the coins collected and the level won.

#include "game/track/RandomSpawnItems.h"
#include <ostream>

#include <gtest/gtest.h>

#include "game/app/AppController.h"
#include "game/player/WinHandler.h"
#include "game/run/ScoreController.h"
#include "game/track/WinZone.h"
#include "tests/game/ScenarioSupport.h"

namespace {

using namespace scenario;

constexpr float kPlainLength = 20.0f;
constexpr float kFinishAt = kStartLength + kPlainLength;

// Runs a level of the opening, a plain section and the finish with the
// richness brought to `richness` (through the character's money, so the
// score follows it) once past the opening.
void RunToTheFinishWith(Game& game, int richness) {
    game.PlayLevelOf(SectionJson("Plain", kPlainLength));
    // The finish's random bonus strip would change the richness on the way in.
    for (engine::Transform* t : {game.Core().dynamicCont.Get()})
        for (auto* spawner : t->Owner().GetComponentsInChildren<game::RandomSpawnItems>())
            spawner->Owner().SetActive(false);
    game.Go();
    ASSERT_TRUE(game.RunUntil([&] { return game.Distance() > kStartLength + 2.0f; }));
    game.Rich().LooseOrWinMoneyWithFx(richness - game.Rich().TargetRichPoor(), false);
    game.SettleRichness();
    ASSERT_EQ(game.Rich().RichPoor(), richness);
}

struct FinishCase {
    int richness;
    int mult;  // of the first zone whose door stays shut, or the millionaire zone
    friend std::ostream& operator<<(std::ostream& os, const FinishCase& c) {
        return os << "richness " << c.richness << " -> x" << c.mult;
    }
};

class ScenarioFinish : public ::testing::TestWithParam<FinishCase> {};

TEST_P(ScenarioFinish, StopsInTheFirstZoneItCannotPassAndPaysScoreTimesMultiplier) {
    const FinishCase& c = GetParam();
    Game game;
    ASSERT_NO_FATAL_FAILURE(RunToTheFinishWith(game, c.richness));
    ASSERT_TRUE(game.RunUntil([&] { return game.Distance() > kFinishAt - 1.0f; }));
    EXPECT_EQ(game.Host().Score(), c.richness) << "before the finish the score is the richness";

    ASSERT_TRUE(game.RunToEnd());
    ASSERT_EQ(game.State(), "GS_WON") << "richness " << c.richness;
    EXPECT_EQ(game.Core().scoreController->multCurrency, c.mult) << "richness " << c.richness;
    EXPECT_EQ(game.Host().Score(), static_cast<std::int64_t>(c.richness) * c.mult);

    // Stopped in that zone: every door before it open, none after it.
    game::WinZone* stop = game.Character()->winHandler->LastWinZone();
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->multCurency, c.mult);
    for (game::WinZone* zone : game.Core().CurrentSections.back()->Owner().GetComponentsInChildren<game::WinZone>()) {
        if (zone->multCurency < c.mult) {
            EXPECT_TRUE(zone->Passed()) << zone->Owner().Name();
        } else if (zone->multCurency > c.mult) {
            EXPECT_FALSE(zone->Passed()) << zone->Owner().Name();
        }
    }
    const float at = game.Distance();
    EXPECT_NEAR(at, stop->GetTransform().Position().z, 1.0f);
    game.RunFrames(kFps);
    EXPECT_FLOAT_EQ(game.Distance(), at) << "the character stays where it stopped";
    EXPECT_EQ(game.State(), "GS_WON");

    // Collecting on the end screen pays the multiplied score once.
    const std::int64_t coins = game.Host().Coins();
    game.Core().WinCurrencies();
    EXPECT_EQ(game.Host().Coins(), coins + static_cast<std::int64_t>(c.richness) * c.mult);
}

// Door levels: POOR 20, MIDDLE_CLASS 40, RICH 60, MILLIONAIRE 80; zone
// multipliers 1 to 5, the fifth being the millionaire zone.
INSTANTIATE_TEST_SUITE_P(RealFinish, ScenarioFinish,
                         ::testing::Values(FinishCase{19, 1}, FinishCase{40, 3}, FinishCase{79, 4},
                                           FinishCase{80, 5}, FinishCase{100, 5}),
                         [](const auto& info) { return "richness_" + std::to_string(info.param.richness); });

// Plays the level built of `section` and ends it as a player would: a won
// run is collected, then back to the menu.
std::string PlayOneLevel(Game& game, const json& section) {
    game.PlayLevelOf(section);
    game.Go();
    if (!game.RunToEnd()) return "stuck";
    const std::string end = game.State();
    if (end == "GS_WON") game.Core().WinCurrencies();
    game.Host().App()->Quit();
    game.RunFrames(1);
    return end;
}

struct LevelEndCase {
    const char* name;
    json section;
    const char* endState;
    int levelsGained;
    friend std::ostream& operator<<(std::ostream& os, const LevelEndCase& c) { return os << c.name; }
};

class ScenarioProgress : public ::testing::TestWithParam<LevelEndCase> {};

TEST_P(ScenarioProgress, AWonLevelAdvancesTheLevelAndSurvivesARestart) {
    const LevelEndCase& c = GetParam();
    TempFolder folder;
    std::int64_t level = 0, coins = 0;
    {
        Game first({.seed = 3, .dataFolder = folder.Path()});
        level = first.Host().PlayerLevel();
        EXPECT_EQ(PlayOneLevel(first, c.section), c.endState);
        EXPECT_EQ(first.Host().PlayerLevel(), level + c.levelsGained);
        coins = first.Host().Coins();
    }
    Game second({.seed = 3, .dataFolder = folder.Path()});
    EXPECT_EQ(second.Host().PlayerLevel(), level + c.levelsGained);
    EXPECT_EQ(second.Core().CurrentLevelIdx, level + c.levelsGained) << "the menu warms up that level";
    EXPECT_EQ(second.Host().Coins(), coins);
    if (c.levelsGained > 0) {
        EXPECT_GT(coins, 0) << "the collected coins are kept";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Restart, ScenarioProgress,
    ::testing::Values(
        LevelEndCase{"won", SectionJson("Plain", kPlainLength), "GS_WON", 1},
        // Far below the gate's threshold at the start of a level.
        LevelEndCase{"lost", SectionJson("Gate", kPlainLength, json::array({Element("gates/Threshold40", "Gate", {0, 0, 10})})),
                     "GS_GAME_OVER", 0}),
    [](const ::testing::TestParamInfo<LevelEndCase>& info) { return std::string(info.param.name); });

}  // namespace

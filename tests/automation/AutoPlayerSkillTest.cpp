// The bot at a lower skill on small fixed levels of the real game: it reacts
// later, catches less and hits more, weighs the revive video, and says in the
// report which skill played.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/AutoPlayer.h"
#include "tests/game/ScenarioSupport.h"

namespace {

using namespace scenario;

// Rows every 5 m: a banknote on one side, bills on the centre and the other
// side, the sides swapping each row.
json Slalom() {
    json rows = json::array();
    for (int i = 0; i < 6; ++i) {
        const float z = 5.0f + 5.0f * static_cast<float>(i), side = i % 2 == 0 ? 2.0f : -2.0f;
        const std::string n = std::to_string(i);
        rows.push_back(Element("pickups/Cash5", "Good" + n, {side, 0, z}));
        rows.push_back(Element("pickups/Bill5", "Mid" + n, {0, 0, z}));
        rows.push_back(Element("pickups/Bill5", "Far" + n, {-side, 0, z}));
    }
    return SectionJson("Slalom", 34.0f, rows);
}

// Two gates too rich for the starting richness, the first right after the
// opening: the run is lost a short way in, and lost again after a revive.
json TooRichGates() {
    return SectionJson("TooRich", 30.0f,
                       json::array({Element("gates/Threshold40", "Gate1", {0, 0, 4}),
                                    Element("gates/Threshold40", "Gate2", {0, 0, 16})}));
}

struct Played {
    json report;                 // the run's report line
    float firstMoveAt = -1.0f;   // distance run when the finger first headed off the centre
};

// One run of `section` by the bot at `skill`, from the menu to the next menu.
Played PlayOnce(const json& section, float skill, std::uint32_t seed, bool revives = true) {
    Game game({.seed = seed, .dataFolder = {}});
    game.PlayLevelOf(section);
    std::ostringstream out, report;
    automation::AutoPlayer bot(game.Host(), 1, out);
    bot.SetSkill(skill);
    bot.SetRevives(revives);
    bot.SetReport(&report);
    game.Host().Backend().feedInput = [&bot] { bot.FeedInput(); };
    Played played;
    for (int frame = 0; frame < kLevelFrames && !bot.Done(); ++frame) {
        game.Host().RunFrame();
        bot.AfterFrame();
        if (played.firstMoveAt < 0 && game.State() == "GS_STARTED" && std::abs(bot.AimedLane()) > 1.0f)
            played.firstMoveAt = game.Distance();
    }
    EXPECT_TRUE(bot.Done()) << out.str();
    std::istringstream lines(report.str());
    std::string line;
    if (std::getline(lines, line)) played.report = json::parse(line);
    return played;
}

int Met(const json& report, const char* kind) { return report["met"].value(kind, 0); }

TEST(BotSkillPlay, ALowerSkillReactsLaterAndCatchesLessOnASlalom) {
    int goodExact = 0, badExact = 0, goodCasual = 0, badCasual = 0;
    float reactExact = 0.0f, reactCasual = 0.0f;
    const std::uint32_t seeds[] = {1, 2, 3};
    for (std::uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        const Played exact = PlayOnce(Slalom(), 1.0f, seed), casual = PlayOnce(Slalom(), 0.35f, seed);
        ASSERT_TRUE(exact.report.is_object() && casual.report.is_object());
        EXPECT_EQ(exact.report["skill"], 1.0);
        EXPECT_NEAR(casual.report["skill"].get<double>(), 0.35, 1e-6);
        goodExact += Met(exact.report, "pickup_good");
        badExact += Met(exact.report, "pickup_bad");
        goodCasual += Met(casual.report, "pickup_good");
        badCasual += Met(casual.report, "pickup_bad");
        ASSERT_GE(exact.firstMoveAt, 0.0f);
        ASSERT_GE(casual.firstMoveAt, 0.0f);
        reactExact += exact.firstMoveAt;
        reactCasual += casual.firstMoveAt;
    }
    // Six banknotes a run (the finish's own strip adds to both counts).
    EXPECT_GE(goodExact, 3 * 6);
    EXPECT_LT(goodCasual, goodExact);
    EXPECT_GT(badCasual, badExact);
    // It reads less far and reacts later: it heads for the first banknote
    // metres further on.
    EXPECT_GT(reactCasual / 3.0f, reactExact / 3.0f + 3.0f);
}

TEST(BotSkillPlay, OneSeedPlaysOneRun) {
    const Played a = PlayOnce(Slalom(), 0.5f, 7), b = PlayOnce(Slalom(), 0.5f, 7);
    EXPECT_EQ(a.report, b.report);
    EXPECT_EQ(a.firstMoveAt, b.firstMoveAt);
}

TEST(BotSkillPlay, TheExactPlayerAlwaysRevivesAPersonWeighsItAndNeverTwice) {
    int exactRevives = 0, casualRevives = 0;
    const int seeds = 6;
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(seed);
        // Lost twice: the second time there is no revive to take, and the run
        // ends there (PlayOnce checks that the bot finished it).
        const Played exact = PlayOnce(TooRichGates(), 1.0f, seed);
        EXPECT_EQ(exact.report["result"], "LOST");
        exactRevives += exact.report["reviveUsed"].get<bool>();
        const Played casual = PlayOnce(TooRichGates(), 0.5f, seed);
        EXPECT_EQ(casual.report["result"], "LOST");
        casualRevives += casual.report["reviveUsed"].get<bool>();
        EXPECT_EQ(PlayOnce(TooRichGates(), 1.0f, seed, false).report["reviveUsed"], false) << "revives switched off";
    }
    EXPECT_EQ(exactRevives, seeds);
    // Lost a third of the way in, a casual player often just retries.
    EXPECT_GT(casualRevives, 0);
    EXPECT_LT(casualRevives, exactRevives);
}

}  // namespace

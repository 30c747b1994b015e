// The session seed, the JSON-lines control session and the built-in bot on
// the real game.

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/AppController.h"
#include "automation/AutoPlayer.h"
#include "automation/ControlSession.h"
#include "tests/game/ScenarioSupport.h"

namespace {

using namespace scenario;

using Levels = std::vector<std::vector<std::string>>;

// The section lists of the first `count` levels a fresh save gets.
Levels LevelsOf(std::uint32_t seed, int count) {
    Game game({.seed = seed, .dataFolder = {}});
    Levels levels;
    for (int i = 0; i < count; ++i) {
        levels.push_back(game.Host().SectionNames());
        game.Host().App()->DebugNextLevel();
        game.RunFrames(1);
    }
    return levels;
}

TEST(ScenarioSeed, TheSameSeedBuildsTheSameLevels) {
    const Levels first = LevelsOf(5, 3);
    EXPECT_EQ(LevelsOf(5, 3), first);
    for (const auto& names : first) {
        ASSERT_GE(names.size(), 3u);
        EXPECT_EQ(names.front(), "Start");
        EXPECT_EQ(names.back(), "Finish");
    }
    EXPECT_NE(LevelsOf(6, 3), first) << "another seed draws other levels";
}

// ---------------------------------------------------------------- control session

class ScenarioControl : public ::testing::Test {
protected:
    json Ask(const std::string& line) { return json::parse(session.Handle(line)); }

    Game game;
    automation::ControlSession session{game.Host()};
};

TEST_F(ScenarioControl, ABadCommandIsAnsweredAndTheSessionGoesOn) {
    const char* bad[] = {
        "not json",
        "[1, 2]",
        R"({"command":"state"})",
        R"({"cmd":"fly"})",
        R"({"cmd":"advance"})",
        R"({"cmd":"advance","frames":-1})",
        R"({"cmd":"advance","seconds":"soon"})",
        R"({"cmd":"touch","phase":"move","x":0.5,"y":0.5})",
        R"({"cmd":"touch","phase":"down","x":1.5,"y":0.5})",
        R"({"cmd":"touch","phase":"hover","x":0.5,"y":0.5})",
        R"({"cmd":"tap","path":"UI/Nowhere"})",
        R"({"cmd":"tap","path":"Run"})",
        // Not UTF-8, and a character cut in half by the quoted excerpt: the
        // answer is still JSON.
        "\xff",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\xc3\xa9",
    };
    for (const char* line : bad) {
        const json answer = Ask(line);
        EXPECT_EQ(answer["ok"], false) << line;
        EXPECT_TRUE(answer["error"].is_string()) << line;
        EXPECT_EQ(Ask(R"({"cmd":"state"})")["ok"], true) << "after " << line;
    }
}

// A count that is out of range, fractional or not a number is refused with
// the range, and no frame runs: never narrowed into some other count.
TEST_F(ScenarioControl, AdvanceRefusesCountsOutsideItsRangeAndRunsNothing) {
    const char* refused[] = {
        R"({"cmd":"advance","frames":4294967297})",  R"({"cmd":"advance","frames":18446744073709551615})",
        R"({"cmd":"advance","frames":1.5})",         R"({"cmd":"advance","frames":"3"})",
        R"({"cmd":"advance","frames":108001})",      R"({"cmd":"advance","seconds":1e300})",
        R"({"cmd":"advance","seconds":1073741825})", R"({"cmd":"advance","seconds":-0.5})",
        R"({"cmd":"advance","frames":2,"seconds":1})",
    };
    const double before = Ask(R"({"cmd":"state"})")["time"].get<double>();
    for (const char* line : refused) {
        const json answer = Ask(line);
        EXPECT_EQ(answer["ok"], false) << line;
        const std::string error = answer.value("error", "");
        EXPECT_TRUE(error.find(" from 0 to ") != std::string::npos || error.find("either") != std::string::npos)
            << line << ": " << error;
    }
    EXPECT_EQ(Ask(R"({"cmd":"state"})")["time"].get<double>(), before);
    EXPECT_EQ(Ask(R"({"cmd":"advance","frames":2.0})")["frames"], 2);
}

TEST_F(ScenarioControl, StateListsTheSectionsAndARunCanBePlayed) {
    json state = Ask(R"({"cmd":"state"})");
    ASSERT_EQ(state["ok"], true);
    EXPECT_EQ(state["state"], "GS_WARMUP");
    EXPECT_EQ(state["sections"].get<std::vector<std::string>>(), game.Host().SectionNames());
    EXPECT_EQ(state["sections"].front(), "Start");
    EXPECT_EQ(state["level"], 0);
    EXPECT_EQ(state["playerSkin"], "default");  // the default items, made current at start
    EXPECT_EQ(state["pickupSkin"], "cash");
    EXPECT_EQ(state["ambiance"], "SunnyCity");  // the first world, levels 1 to 5

    EXPECT_EQ(Ask(R"({"cmd":"go"})")["state"], "GS_STARTED");
    EXPECT_EQ(Ask(R"({"cmd":"go"})")["ok"], false) << "a run starts only from the warm-up";

    // Screen coordinates from 0 to 1: 96 px across a 1080 px wide screen is one unit.
    EXPECT_EQ(Ask(R"({"cmd":"touch","phase":"down","x":0.5,"y":0.3})")["ok"], true);
    EXPECT_EQ(Ask(R"({"cmd":"advance","frames":5})")["frames"], 5);
    const double x = 0.5 + 96.0 / 1080.0;
    EXPECT_EQ(Ask(R"({"cmd":"touch","phase":"move","x":)" + std::to_string(x) + R"(,"y":0.3})")["ok"], true);
    EXPECT_EQ(Ask(R"({"cmd":"advance","seconds":0.5})")["frames"], 30);
    EXPECT_NEAR(game.Lateral(), 1.0f, 0.02f);
    EXPECT_EQ(Ask(R"({"cmd":"touch","phase":"up","x":0.5,"y":0.3})")["ok"], true);

    state = Ask(R"({"cmd":"state"})");
    EXPECT_EQ(state["state"], "GS_STARTED");
    EXPECT_GT(state["time"].get<double>(), 0.5);

    const json save = Ask(R"({"cmd":"save"})");
    ASSERT_EQ(save["ok"], true);
    EXPECT_TRUE(json::parse(save["save"].get<std::string>()).is_object());

    EXPECT_FALSE(session.QuitRequested());
    EXPECT_EQ(Ask(R"({"cmd":"quit"})")["ok"], true);
    EXPECT_TRUE(session.QuitRequested());
}

// What the control session answers of the buttons on screen, by path.
json ButtonAt(const json& ui, const std::string& path) {
    for (const json& b : ui["buttons"])
        if (b["path"] == path) return b;
    return nullptr;
}

TEST_F(ScenarioControl, TheScreensAreReadAndPressedThroughTheHitTest) {
    // The first answer already finds the main menu.
    json ui = Ask(R"({"cmd":"ui"})");
    EXPECT_EQ(ui["menus"], json::array({"MainMenu"}));
    const json play = ButtonAt(ui, "Game/UI/MainMenu/PlayButton");
    ASSERT_TRUE(play.is_object()) << ui.dump();
    EXPECT_EQ(play["calls"], json::array({"UIMainMenu.StartGame"}));
    EXPECT_EQ(play["label"], "PLAY");
    EXPECT_EQ(play["interactable"], true);

    // The settings popup covers the menu's buttons: a tap on one is refused
    // with the reason, and the back key closes only the popup.
    EXPECT_EQ(Ask(R"({"cmd":"tap","path":"Game/UI/MainMenu/SettingsButton"})")["menus"],
              json::array({"MainMenu", "Settings"}));
    const json covered = Ask(R"({"cmd":"tap","path":"Game/UI/MainMenu/PlayButton"})");
    EXPECT_EQ(covered["ok"], false);
    EXPECT_NE(covered["error"].get<std::string>().find("covered by"), std::string::npos) << covered.dump();
    EXPECT_EQ(Ask(R"({"cmd":"back"})")["menus"], json::array({"MainMenu"}));
    EXPECT_EQ(Ask(R"({"cmd":"back"})")["menus"], json::array({"MainMenu"})) << "the main menu does not take the back key";

    // A hidden button cannot be pressed.
    const json hidden = Ask(R"({"cmd":"tap","path":"Game/UI/Victory/ContinueCoins"})");
    EXPECT_EQ(hidden["ok"], false);
    EXPECT_NE(hidden["error"].get<std::string>().find("hidden"), std::string::npos) << hidden.dump();

    // A whole run through the screens: start, run to the finish, collect,
    // and the main menu comes back with the level number moved on.
    EXPECT_EQ(Ask(R"({"cmd":"tap","path":"Game/UI/MainMenu/PlayButton"})")["menus"], json::array({"CoreGame"}));
    for (int i = 0; i < 60 && Ask(R"({"cmd":"state"})")["state"] != "GS_WON"; ++i) Ask(R"({"cmd":"advance","seconds":1})");
    ASSERT_EQ(Ask(R"({"cmd":"state"})")["menus"], json::array({"Victory"}));
    EXPECT_EQ(Ask(R"({"cmd":"tap","path":"Game/UI/Victory/ContinueCoins"})")["ok"], true);
    Ask(R"({"cmd":"advance","seconds":1})");
    // A win that brings a pickup skin in view shows its progress first.
    if (Ask(R"({"cmd":"state"})")["menus"] == json::array({"LevelRewardsPopup"})) {
        EXPECT_EQ(Ask(R"({"cmd":"tap","path":"Game/UI/LevelRewardsPopup/Panel/Continue"})")["ok"], true);
        Ask(R"({"cmd":"advance","seconds":1})");
    }
    const json back = Ask(R"({"cmd":"state"})");
    EXPECT_EQ(back["state"], "GS_WARMUP");
    EXPECT_EQ(back["menus"], json::array({"MainMenu"}));
    EXPECT_EQ(back["level"], 1);
    EXPECT_GT(back["coins"].get<int>(), 0);
}

// ---------------------------------------------------------------- bot

TEST(ScenarioBot, PlaysThreeLevelsFromAFreshSaveAndReportsEachRun) {
    Game game({.seed = 1, .dataFolder = {}});
    std::ostringstream out;
    automation::AutoPlayer bot(game.Host(), 3, out);
    game.Host().Backend().feedInput = [&bot] { bot.FeedInput(); };
    for (int frame = 0; frame < 3 * kLevelFrames && !bot.Done(); ++frame) {
        game.Host().RunFrame();
        bot.AfterFrame();
    }
    ASSERT_TRUE(bot.Done()) << out.str();
    EXPECT_GE(bot.Won(), 1) << out.str();

    const std::regex runLine(
        R"(run (\d+) level (\d+) (WON|LOST) score (-?\d+) mult (\d+) coins (\d+) richness (\d+) time (\d+\.\d)s)");
    std::istringstream lines(out.str());
    std::string line;
    int runs = 0, won = 0;
    long expectedLevel = 1, lastCoins = 0;
    while (std::getline(lines, line)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, runLine)) << line;
        ++runs;
        EXPECT_EQ(std::stol(m[1]), runs) << line;
        EXPECT_EQ(std::stol(m[2]), expectedLevel) << "a lost level is played again, a won one is not: " << line;
        const bool isWon = m[3] == "WON";
        if (isWon) {
            ++won;
            ++expectedLevel;
            EXPECT_GE(std::stol(m[5]), 1) << line;
            // Collecting pays the score; every other win the bot stops the
            // gauge and watches the video, which pays it times the gauge's
            // whole multiplier (2 to 5).
            const long paid = std::stol(m[6]) - lastCoins, score = std::stol(m[4]);
            ASSERT_GT(score, 0) << line;
            EXPECT_EQ(paid % score, 0) << line;
            EXPECT_EQ(paid / score == 1, won % 2 == 1) << "plain collect on odd wins, the gauge on even ones: " << line;
            EXPECT_LE(paid / score, 5) << line;
        } else {
            EXPECT_EQ(m[5], "0") << line;
        }
        EXPECT_GE(std::stol(m[6]), lastCoins) << "coins never go down: " << line;
        lastCoins = std::stol(m[6]);
    }
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(won, bot.Won());
    EXPECT_EQ(lastCoins, game.Host().Coins());
    EXPECT_EQ(game.Host().PlayerLevel(), won);
}

}  // namespace

// The control driver's "debug" command on the real game: each action does what
// the panel's button does, and an action that cannot run answers why and
// changes nothing.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/ControlSession.h"
#include "tests/game/ScenarioSupport.h"

namespace {

using namespace scenario;
using Names = std::vector<std::string>;

// Each test gets its own game and session, so nothing that one test forces or buys reaches the
// next.
class ControlDebug : public ::testing::Test {
protected:
    // Goes through text both ways, so the command's parsing and the answer's format are tested
    // along with the action.
    json Ask(const json& command) { return json::parse(session.Handle(command.dump())); }
    // Takes `extra` by value, so adding the two keys leaves the caller's object unchanged.
    json Debug(const std::string& action, json extra = json::object()) {
        extra["cmd"] = "debug";
        extra["action"] = action;
        return Ask(extra);
    }
    json State() { return Ask({{"cmd", "state"}}); }

    Game game;
    // Built from the game's host, so it must stay declared after `game`: members are created in
    // this order and destroyed in reverse.
    automation::ControlSession session{game.Host()};
};

// The cases share one game and run in order. "poor" therefore has the 100000 coins of "rich" to
// take away, and the empty cohort clears the "no_break" forced just before it.
TEST_F(ControlDebug, EachActionChangesTheGame) {
    struct Case {
        const char* action;
        json argument;
        std::function<void(const json& state)> check;
    } cases[] = {
        {"rich", {}, [](const json& s) { EXPECT_EQ(s["coins"], 100000); }},
        {"poor", {}, [](const json& s) { EXPECT_EQ(s["coins"], 0); }},
        {"key", {}, [](const json& s) { EXPECT_EQ(s["keys"], 1); }},
        {"level_up", {}, [](const json& s) { EXPECT_EQ(s["level"], 1); }},
        {"force_level", {{"section", "PhotoOp"}},
         [](const json& s) { EXPECT_EQ(s["sections"], (Names{"Start", "PhotoOp", "Finish"})); }},
        {"force_cohort", {{"cohort", "no_break"}}, [](const json& s) { EXPECT_EQ(s["cohort"], "no_break"); }},
        {"force_cohort", {{"cohort", ""}}, [](const json& s) { EXPECT_EQ(s["cohort"], ""); }},
        {"force_ambiance", {{"ambiance", "SnowyNight"}}, [](const json& s) { EXPECT_EQ(s["ambiance"], "SnowyNight"); }},
        {"restart", {}, [](const json& s) { EXPECT_EQ(s["state"], "GS_STARTED"); }},
        {"quit_level", {}, [](const json& s) { EXPECT_EQ(s["state"], "GS_WARMUP"); }},
    };
    for (const Case& c : cases) {
        // The parentheses make the right side a std::string first. Without them the code would add
        // two character pointers, which does not compile.
        SCOPED_TRACE(c.action + (" " + c.argument.dump()));
        // Cases without an argument hold a null json, which is replaced by an empty object before
        // the command keys are added.
        const json answer = Debug(c.action, c.argument.is_null() ? json::object() : c.argument);
        EXPECT_EQ(answer["ok"], true) << answer.dump();
        c.check(State());
    }
}

TEST_F(ControlDebug, FinishPutsTheRunningCharacterBeforeTheFinish) {
    // "finish" is refused while the run is still in GS_WARMUP, so the run has to be started first.
    ASSERT_EQ(Ask({{"cmd", "go"}})["ok"], true);
    ASSERT_EQ(Debug("finish")["ok"], true);
    EXPECT_TRUE(game.RunUntil([&] { return game.State() == "GS_WON"; }, 20 * kFps))
        << "the finish is reached within seconds";
}

// Sends the refused commands to one game and compares its state once, after the last of them.
// "Start" is refused as a section to force, although the state lists it among a level's sections.
TEST_F(ControlDebug, WhatCannotRunAnswersWhyAndChangesNothing) {
    struct Case {
        json command;
        // The beginning of the message. The tail of a known-names list depends on the content and
        // is not compared.
        std::string errorStart;
    } cases[] = {
        {{{"cmd", "debug"}, {"action", "finish"}}, "finish: no level is running (the run is in GS_WARMUP)"},
        {{{"cmd", "debug"}, {"action", "force_level"}, {"section", "Atlantis"}},
         "force_level: no section named 'Atlantis'; known: CoinLanes, TwoDoors"},
        {{{"cmd", "debug"}, {"action", "force_level"}, {"section", "Start"}}, "force_level: no section named 'Start'"},
        {{{"cmd", "debug"}, {"action", "force_level"}}, "force_level needs \"section\""},
        {{{"cmd", "debug"}, {"action", "force_cohort"}, {"cohort", "vip"}},
         "force_cohort: no cohort named 'vip'; known: \"\", final_momentum, no_break"},
        {{{"cmd", "debug"}, {"action", "force_cohort"}, {"cohort", 3}}, "force_cohort needs \"cohort\""},
        {{{"cmd", "debug"}, {"action", "force_ambiance"}, {"ambiance", "Moon"}},
         "force_ambiance: no ambiance named 'Moon'; known: SunnyCity, BeachSunset"},
        {{{"cmd", "debug"}, {"action", "fly"}}, "unknown debug action 'fly'; known: rich, poor, finish, level_up"},
        {{{"cmd", "debug"}}, "debug needs \"action\""},
    };
    const json before = State();
    for (const Case& c : cases) {
        const json answer = Ask(c.command);
        EXPECT_EQ(answer["ok"], false) << c.command.dump();
        // A missing "error" reads as an empty text, so the comparison below fails with a message
        // instead of throwing.
        const std::string error = answer.value("error", "");
        EXPECT_EQ(error.substr(0, c.errorStart.size()), c.errorStart) << error;
        EXPECT_LT(error.size(), 400u) << "the list of known names is cut short";
    }
    EXPECT_EQ(State(), before);
    // Looked up on the core itself: a refused section must not stay behind as the level to force.
    EXPECT_TRUE(game.Core().debugForcedLevel.empty());
}

// The asked name alone has 500 characters, so an answer under 400 shows that the name was
// shortened, and " more" shows that the list was too.
TEST_F(ControlDebug, ALongListOfKnownNamesIsCutAndCounted) {
    const std::string error = Debug("force_level", {{"section", std::string(500, 'x')}})["error"];
    EXPECT_NE(error.find("xxx...'"), std::string::npos) << "the name asked for is quoted short";
    EXPECT_NE(error.find(" more"), std::string::npos) << "28 sections do not all fit: " << error;
    EXPECT_LT(error.size(), 400u);
}

}  // namespace

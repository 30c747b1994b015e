/*
 * Drives a run through its controller and checks the states it passes, the events it raises and
 * the level it builds. Build loads a progression made from a small base plus the test's changes,
 * then records five run events together with the state at that moment. A test calls Warmup, after
 * which character and sections stand ready, then often Go, and ends the run through the
 * character's onWin and onLose callbacks. Some tests change the progression after Build; the
 * controller uses the changed values from its next call.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/platform/Log.h"
#include "game/player/CheckpointsHandler.h"
#include "game/player/MovePlayer.h"
#include "game/player/RichManagePlayer.h"
#include "game/player/SwerveXInputHandler.h"
#include "game/run/Checkpoints.h"
#include "game/run/ScoreController.h"
#include "tests/game/RunTestSupport.h"
#include "toolkit/ab/ABFeatures.h"

namespace {

using runtest::json;
using StrList = std::vector<std::string>;

class RunControllerTest : public runtest::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        Template("sections/Start", runtest::SectionJson("Start", 0));
        Template("sections/Finish", runtest::SectionJson("Finish", 0));
        // The S sections carry 1, the only element in the base level's randomDiffPool. Six of them
        // leave three unused after a level has drawn three, which the test on avoiding previous
        // templates relies on.
        for (int i = 0; i < 6; ++i) {
            const std::string name = "S" + std::to_string(i);
            Template("sections/" + name, runtest::SectionJson(name, 1));
        }
        db.AddTemplate("chars/Runner", runtest::CharacterJson("Runner"));
        db.AddTemplate("chars/Other", runtest::CharacterJson("Other"));
    }

    game::CoreController* Build(json progression) {
        // sectionCount covers the whole level: 5 means Start, three drawn sections and Finish.
        json base = {{"initialSection", "@sections/Start"},
                     {"finalSection", "@sections/Finish"},
                     {"sections", json::array({"@sections/S0", "@sections/S1", "@sections/S2", "@sections/S3",
                                               "@sections/S4", "@sections/S5"})},
                     {"levels", json::array({{{"levelCount", 1},
                                              {"sectionCount", 5},
                                              {"randomDiffPool", json::array({{{"element", 1}, {"weight", 1}}})}}})}};
        // A change replaces the whole top-level value and is not merged into it: a test that
        // passes sections loses S0 to S5.
        for (auto& [k, v] : progression.items()) base[k] = v;
        Progression("defs/Prog", base);
        Core("defs/Core", "defs/Prog");
        run = MakeRun("defs/Core", "chars/Runner");
        for (auto [name, event] : {std::pair{"warmup", &run->onWarmup}, {"started", &run->onGameStarted},
                                   {"won", &run->onGameWon}, {"over", &run->onGameOver}, {"revive", &run->onRevive}}) {
            // Each listener keeps its own copy of the label and asks for the state when the event
            // fires, so the recorded text shows whether a state was entered before or after its
            // event.
            std::string label = name;
            event->AddListener([this, label] { events.push_back(label + "@" + StateName()); });
        }
        return run;
    }
    std::string StateName() const { return run->CurrentState() ? run->CurrentState()->Name() : "none"; }
    std::vector<std::string> Sections() const {
        std::vector<std::string> out;
        for (const auto& s : run->CurrentSections) out.push_back(s->Owner().Name());
        return out;
    }

    game::CoreController* run = nullptr;
    std::vector<std::string> events;
};

TEST_F(RunControllerTest, WarmupGoWinRaisesEventsInOrderAndHandsInputOnlyWhileStarted) {
    Build({});
    engine::LogCapture logs;
    run->Warmup(0);
    EXPECT_EQ(StateName(), "GS_WARMUP");
    EXPECT_EQ(run->GetCurrentInputsListener(), nullptr);
    ASSERT_TRUE(run->CurrentPlayer);
    // The character stands at the origin under the container, the level
    // around it: opening, three drawn sections, finish.
    EXPECT_EQ(&run->CurrentPlayer->GetTransform().Parent()->Owner(), &run->dynamicCont->Owner());
    EXPECT_EQ(run->CurrentPlayer->GetTransform().Position(), glm::vec3(0.0f));
    ASSERT_EQ(run->CurrentSections.size(), 5u);
    EXPECT_EQ(run->CurrentSections.front()->Owner().Name(), "Start");
    EXPECT_EQ(run->CurrentSections.back()->Owner().Name(), "Finish");

    run->Go();
    EXPECT_EQ(StateName(), "GS_STARTED");
    EXPECT_TRUE(run->CurrentPlayer->Started());
    EXPECT_EQ(run->GetCurrentInputsListener(),
              static_cast<game::IInputsListener*>(run->CurrentPlayer->movePlayer->swerveInput.Get()));
    EXPECT_TRUE(logs.Contains("Enter Game"));

    // The character reports its richness, then stops in a x3 zone.
    run->CurrentPlayer->richManagePlayer->onUpdateScore(40);
    EXPECT_EQ(run->scoreController->Score, 40);
    // The multiplier is applied to the score on winning: 40 x 3 = 120, which WinCurrencies then
    // pays out.
    run->CurrentPlayer->onWin(3);
    EXPECT_EQ(StateName(), "GS_WON");
    EXPECT_EQ(run->scoreController->Score, 120);
    EXPECT_EQ(run->GetCurrentInputsListener(), nullptr);
    EXPECT_TRUE(logs.Contains("VICTORY"));

    int paid = -1;
    run->currenciesController.onWinCurrencies.Add([&](int count, engine::Transform*) { paid = count; });
    run->WinCurrencies();
    EXPECT_EQ(paid, 120);
    // Subscribers of onGameStarted run before the state is entered.
    EXPECT_EQ(events, (StrList{"warmup@GS_WARMUP", "started@GS_WARMUP", "won@GS_WON"}));
}

TEST_F(RunControllerTest, GameOverAllowsOneReviveUntilTheNextWarmup) {
    Build({});
    run->Warmup(0);
    run->Go();
    engine::LogCapture logs;
    run->CurrentPlayer->onLose();
    EXPECT_EQ(StateName(), "GS_GAME_OVER");
    EXPECT_TRUE(logs.Contains("GAME OVER"));
    EXPECT_EQ(run->GetCurrentInputsListener(), nullptr);
    ASSERT_TRUE(run->CanRevive());

    // Revive goes back to GS_STARTED and spends the single revive, so the second loss can't be
    // revived. It raises onRevive but not onGameStarted again.
    run->Revive();
    EXPECT_EQ(StateName(), "GS_STARTED");
    EXPECT_NE(run->GetCurrentInputsListener(), nullptr);
    EXPECT_FALSE(run->CanRevive());
    run->CurrentPlayer->onLose();
    EXPECT_FALSE(run->CanRevive());

    run->Warmup(0);
    EXPECT_TRUE(run->CanRevive());
    EXPECT_EQ(events, (StrList{"warmup@GS_WARMUP", "started@GS_WARMUP", "over@GS_GAME_OVER", "revive@GS_STARTED",
                             "over@GS_GAME_OVER", "warmup@GS_WARMUP"}));
}

TEST_F(RunControllerTest, ReviveUnderCheckpointsReturnsToTheLastCheckpointWithItsAxisAndYaw) {
    SetFeature(toolkit::ABFeatures::Checkpoints, true);
    db.AddTemplate("marks/Checkpoint", {{"name", "Marker"}});
    // The checkpoint sits 4 into a section of length 10, away from the section's origin, so a
    // return to the section's start would not pass for a return to the checkpoint.
    Template("sections/CP", {{"name", "CP"},
                             {"components", json::array({{{"type", "Section"}, {"difficulty", 1}, {"endLevel", "#End"}}})},
                             {"children", json::array({{{"name", "Spot"},
                                                        {"position", json::array({0, 0, 4})},
                                                        {"components", json::array({{{"type", "Checkpoints"}}})}},
                                                       {{"name", "End"}, {"position", json::array({0, 0, 10})}}})}});
    Build({{"sections", json::array({"@sections/CP"})}, {"Checkpoints", "@marks/Checkpoint"}});
    run->Warmup(0);
    Frames(1);
    game::Checkpoints* cp = run->CurrentSections[1]->Owner().GetComponentInChildren<game::Checkpoints>();
    ASSERT_NE(cp, nullptr);
    // Under the feature the marker copy shows on the checkpoint.
    ASSERT_EQ(cp->GetTransform().ChildCount(), 1);
    EXPECT_EQ(cp->GetTransform().GetChild(0)->Owner().Name(), "Marker");

    run->Go();
    // The character passed it after a right turn: running along x, facing +x.
    game::Player* player = run->CurrentPlayer.Get();
    // Passing is done by hand: the handler learns which checkpoint was last, and the checkpoint is
    // marked as passed and stores an axis flag and a yaw. After Revive, Verti must give back that
    // false and the character must face 90 degrees.
    player->checkpointsHandler->SetLastCheckpoint(cp);
    cp->PassCheckpoint();
    cp->RememberPassPose(false, 90.0f);
    player->GetTransform().SetPosition({30, 0, 50});
    player->onLose();
    run->Revive();

    const glm::vec3 at = player->GetTransform().Position();
    const glm::vec3 expected = cp->GetTransform().Position();
    EXPECT_NEAR(glm::distance(at, expected), 0.0f, 1e-4f);
    EXPECT_NEAR(player->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(player->movePlayer->Verti());
    EXPECT_FALSE(player->movePlayer->IsTurn());
}

TEST_F(RunControllerTest, WithoutTheFeatureCheckpointsStayInert) {
    db.AddTemplate("marks/Checkpoint", {{"name", "Marker"}});
    Template("sections/CP", {{"name", "CP"},
                             {"components", json::array({{{"type", "Section"}, {"difficulty", 1}, {"endLevel", "#End"}}})},
                             {"children", json::array({{{"name", "Spot"}, {"components", json::array({{{"type", "Checkpoints"}}})}},
                                                       {{"name", "End"}, {"position", json::array({0, 0, 10})}}})}});
    // The progression still names a marker, so its absence after a frame comes from the unset
    // feature and not from missing content.
    Build({{"sections", json::array({"@sections/CP"})}, {"Checkpoints", "@marks/Checkpoint"}});
    run->Warmup(0);
    Frames(1);
    game::Checkpoints* cp = run->CurrentSections[1]->Owner().GetComponentInChildren<game::Checkpoints>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->GetTransform().ChildCount(), 0);
}

TEST_F(RunControllerTest, SetPlayerSkinRecreatesTheCharacterInTheSameFrameKeepingShopMode) {
    Build({});
    run->Warmup(0);
    // A Ref tests false once its object is destroyed, so it can show after the next frame that the
    // old character is gone; a raw pointer could not.
    engine::Ref<game::Player> old = run->CurrentPlayer;
    old->ShopSkinMode();
    run->SetPlayerSkin(Skin("chars/Other"));
    ASSERT_TRUE(run->CurrentPlayer);
    EXPECT_NE(run->CurrentPlayer.Get(), old.Get());
    EXPECT_EQ(run->CurrentPlayer->Owner().Name(), "Other");
    EXPECT_TRUE(run->CurrentPlayer->ShopMode());
    Frames(1);
    EXPECT_FALSE(old);
    // The new character is wired to the run like the first.
    run->Go();
    run->CurrentPlayer->onWin(2);
    EXPECT_EQ(StateName(), "GS_WON");
}

TEST_F(RunControllerTest, ReplayingALevelReusesItsSeedOnlyWhenTheProgressionSaysSo) {
    Build({});
    run->Warmup(0);
    const std::vector<std::string> first = Sections();
    const int seed = run->currentSeed;
    run->Warmup(0);
    EXPECT_EQ(run->currentSeed, seed);
    EXPECT_EQ(Sections(), first);

    // The progression is changed in place. With the flag off, another Warmup of level 0 takes a
    // new seed; with it on, the seed stayed and so did the sections.
    run->def->GetProgression()->replaySameLevelsAfterGameOver = false;
    run->Warmup(0);
    EXPECT_NE(run->currentSeed, seed);
}

TEST_F(RunControllerTest, ANewLevelAvoidsThePreviousTemplatesAndItsReplayKeepsAvoidingThem) {
    Build({{"removePreviousSectionsForNextGame", true}});
    run->Warmup(0);
    const std::vector<engine::Ref<game::Section>> level0 = run->currentLevelPrefabs;
    run->Warmup(1);
    // The list holds the whole of level 0, Start and Finish included. Those two also frame level
    // 1, so the loop below skips the first and last entries.
    EXPECT_EQ(Names(run->previousSectionsToRemove), Names(level0));
    // Six sections, three used before: the three others make level 1.
    for (std::size_t i = 1; i + 1 < run->currentLevelPrefabs.size(); ++i)
        for (const auto& prev : level0) EXPECT_NE(run->currentLevelPrefabs[i].Get(), prev.Get());
    // On a replay the list must stay at level 0. Were it replaced by level 1's own sections, the
    // replay would avoid them and could not build the same level again.
    run->Warmup(1);
    EXPECT_EQ(Names(run->previousSectionsToRemove), Names(level0));
}

TEST_F(RunControllerTest, SessionSeedMakesTwoSessionsBuildTheSameLevels) {
    Build({{"replaySameLevelsAfterGameOver", false}});
    engine::Random::SetSessionSeed(77);
    std::vector<std::vector<std::string>> sessions[2];
    for (auto& session : sessions) {
        // Each session gets its own controller from the records that Build loaded, since a
        // controller carries its seed and previous sections from one Warmup to the next. The
        // session seed is not set again in between.
        game::CoreController* r = MakeRun("defs/Core", "chars/Runner");
        // Level 0 comes twice because, with the replay flag off, its second build takes another
        // seed, and that change must repeat as well.
        for (std::int64_t level : {0, 0, 1, 2}) {
            r->Warmup(level);
            std::vector<std::string> names;
            for (const auto& s : r->CurrentSections) names.push_back(s->Owner().Name());
            session.push_back(names);
        }
    }
    EXPECT_EQ(sessions[0], sessions[1]);
    EXPECT_EQ(game::CoreController::LevelSeed(77, 3), game::CoreController::LevelSeed(77, 3));
    EXPECT_NE(game::CoreController::LevelSeed(77, 3), game::CoreController::LevelSeed(77, 4));
}

TEST_F(RunControllerTest, TurnsFollowEveryTurnEachSectionSectionsAndAlternate) {
    Template("sections/Right", runtest::SectionJson("Right", 0));
    Template("sections/Left", runtest::SectionJson("Left", 0));
    Template("sections/Safe", runtest::SectionJson("Safe", 0));
    Build({{"useTurn", true},
           {"turnEachSection", 1},
           {"GroundRight", "@sections/Right"},
           {"GroundLeft", "@sections/Left"},
           {"SafeZone", "@sections/Safe"}});
    auto& prog = *run->def->GetProgression();
    std::vector<engine::Ref<game::Section>> five(prog.sections.begin(), prog.sections.begin() + 5);
    // Turns go right first, then left, and a SafeZone follows each. With an interval of 1, no turn
    // comes straight after the first section or just before the last, so five sections get two
    // turns: after S1 and after S2.
    EXPECT_EQ(Names(run->CreateAllSection(five)),
              (StrList{"S0", "S1", "Right", "Safe", "S2", "Left", "Safe", "S3", "S4"}));

    prog.turnEachSection = 2;
    std::vector<engine::Ref<game::Section>> six(prog.sections.begin(), prog.sections.begin() + 6);
    // With an interval of 2 the turn after S2 fits, while one after S4 would stand just before the
    // last section and is left out.
    EXPECT_EQ(Names(run->CreateAllSection(six)), (StrList{"S0", "S1", "S2", "Right", "Safe", "S3", "S4", "S5"}));

    // Turn content may be missing: the road runs straight on, with a warning.
    prog.turnEachSection = 1;
    prog.GroundLeft = nullptr;
    engine::LogCapture logs;
    // Without GroundLeft the left turn drops out together with its SafeZone, so S3 follows S2
    // directly. The call before this one ended on Right and this one starts with Right, so the
    // alternation begins anew with each call.
    EXPECT_EQ(Names(run->CreateAllSection(five)), (StrList{"S0", "S1", "Right", "Safe", "S2", "S3", "S4"}));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "GroundLeft"));

    prog.useTurn = false;
    EXPECT_EQ(Names(run->CreateAllSection(five)), Names(five));
}

TEST_F(RunControllerTest, SectionsChainAtThePreviousEndPositionAndYaw) {
    // A straight of 10, a right turn ending 5 across and 6 on at +90, then a
    // straight whose own end lies 10 ahead of it.
    Template("sections/A", runtest::SectionJson("A", 1, 10));
    Template("sections/T", runtest::SectionJson("T", 1, 0, 90, json::object(), json::array({5, 0, 6})));
    Template("sections/B", runtest::SectionJson("B", 1, 10));
    Build({});
    // The forced list takes the place of the drawn sections; Start and Finish are still added
    // around it.
    run->debugForcedLevel = {db.LoadTemplate("sections/A")->GetComponent<game::Section>(),
                             db.LoadTemplate("sections/T")->GetComponent<game::Section>(),
                             db.LoadTemplate("sections/B")->GetComponent<game::Section>()};
    run->Warmup(0);
    EXPECT_TRUE(run->debugForcedLevel.empty());  // used once
    ASSERT_EQ(Sections(), (StrList{"Start", "A", "T", "B", "Finish"}));
    auto pos = [&](int i) { return run->CurrentSections[i]->GetTransform().Position(); };
    auto yaw = [&](int i) { return run->CurrentSections[i]->GetTransform().EulerAngles().y; };
    // Start's end puts A at z 10, and A's end puts T at z 20. T's end lies (5, 0, 6) further on,
    // so B stands at (5, 0, 26) with yaw 90; its 10 ahead then run along x, which puts Finish at
    // (15, 0, 26).
    const glm::vec3 expected[] = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {5, 0, 26}, {15, 0, 26}};
    const float expectedYaw[] = {0, 0, 0, 90, 90};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(glm::distance(pos(i), expected[i]), 0.0f, 1e-4f) << "section " << i;
        EXPECT_NEAR(yaw(i), expectedYaw[i], 1e-3f) << "section " << i;
    }
}

TEST_F(RunControllerTest, BonusLevelRule) {
    // bonusLevelStart counts from 1 and level numbers from 0, so 5 means level 4. With an interval
    // of 3 the bonus levels are 4, 7, 10 and so on; 301 is one because 301 - 4 = 297 = 99 x 3.
    Build({{"bonusLevelStart", 5}, {"bonusEveryXLevels", 3}});
    struct Case {
        bool feature;
        int every;
        std::vector<std::int64_t> bonus, normal;
    };
    const Case cases[] = {
        {true, 3, {4, 7, 10, 301}, {0, 1, 2, 3, 5, 6, 8}},
        {true, 0, {4}, {0, 3, 5, 7, 100}},
        {false, 3, {}, {4, 7, 10}},
    };
    for (const Case& c : cases) {
        SetFeature(toolkit::ABFeatures::Bonus_Level, c.feature);
        // An interval of 0 means no repeat, so level 4 is the only bonus level left.
        run->def->GetProgression()->bonusEveryXLevels = c.every;
        for (std::int64_t level : c.bonus) EXPECT_TRUE(run->IsBonusLevel(level)) << level << " every " << c.every;
        for (std::int64_t level : c.normal) EXPECT_FALSE(run->IsBonusLevel(level)) << level << " every " << c.every;
    }
}

TEST_F(RunControllerTest, BonusLevelsPlayTheBonusRecordsForcedSections) {
    SetFeature(toolkit::ABFeatures::Bonus_Level, true);
    Template("sections/Gold", runtest::SectionJson("Gold", 9));
    Build({{"bonusLevelStart", 2}, {"levelBonus", {{"forcedSections", json::array({"@sections/Gold"})}}}});
    // Level 1 is the second level, which bonusLevelStart 2 names. Gold is not among the
    // progression's sections, so it can only come from the bonus record, and it alone replaces the
    // three drawn sections.
    run->Warmup(1);
    EXPECT_EQ(Sections(), (StrList{"Start", "Gold", "Finish"}));
}

TEST_F(RunControllerTest, PerSectionFlowEndsTransitionsAndWinsAfterTheLastSection) {
    Build({});
    run->Warmup(0);
    run->Go();
    int completed = 0, changed = 0;
    run->onSectionCompleted.AddListener([&] { ++completed; });
    run->onSectionChanged.AddListener([&] { ++changed; });
    // Fed by hand: the level build does not set a current section.
    run->CurrentSection = run->CurrentSections[0];
    engine::Ref<game::Section> first = run->CurrentSection;
    run->EndSection();
    EXPECT_EQ(StateName(), "GS_SECTION_ENDING");
    EXPECT_EQ(completed, 1);
    Frames(25);  // 0.42 s: still ending
    EXPECT_EQ(StateName(), "GS_SECTION_ENDING");
    // This reaches 0.58 s after EndSection, so the ending phase runs out between 0.42 s and that.
    // The index, the current section and onSectionChanged all move on when it does.
    Frames(10);
    EXPECT_EQ(StateName(), "GS_SECTION_TRANSTION");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(run->CurrentSectionIndex, 1);
    ASSERT_TRUE(run->CurrentSection);
    EXPECT_EQ(run->CurrentSection->Owner().Name(), Names(run->currentLevelPrefabs)[1]);
    EXPECT_FALSE(first);  // the finished section is gone
    Frames(65);
    EXPECT_EQ(StateName(), "GS_STARTED");

    // Past the last section the run is won at x1.
    run->CurrentSectionIndex = static_cast<int>(run->currentLevelPrefabs.size()) - 1;
    // The index stands on the last section, so there is no next one to go to: once the ending
    // phase has passed, the run is won.
    run->EndSection();
    Frames(35);
    EXPECT_EQ(StateName(), "GS_WON");
}

TEST_F(RunControllerTest, CoinCountsAreClampedNeverWrapped) {
    Build({});
    run->Warmup(0);
    std::vector<int> paid;
    run->currenciesController.onWinCurrencies.Add([&](int count, engine::Transform*) { paid.push_back(count); });
    // The score can hold 3,000,000,000, but the int passed to the callback ends at 2147483647; a
    // plain cast would wrap to -1294967296. A negative raw count is raised to 0 instead.
    run->scoreController->Score = 3'000'000'000LL;
    run->WinCurrencies();
    run->WinCurrenciesRaw(-5);
    EXPECT_EQ(paid, (std::vector<int>{2147483647, 0}));
}

}  // namespace

// The shipped debug panel in a development run: its three choice lists on the
// real content, each action button's wiring, the interface switch and the
// frame counter.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "game/ambiance/AmbianceController.h"
#include "game/app/SavedDataController.h"
#include "game/run/CoreDef.h"
#include "game/run/ProgressionDef.h"
#include "game/track/PickUpItem.h"
#include "game/ui/debug/FpsCounter.h"
#include "game/ui/debug/UIDebug.h"
#include "game/ui/debug/UIDebugToggle.h"
#include "tests/game/ScenarioSupport.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/ab/ABFeaturesController.h"
#include "toolkit/ab/PublisherCohortService.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/util/VersionUtils.h"

namespace {

using namespace scenario;
using Names = std::vector<std::string>;

// Test code matches this text twice: as an entry of the cohort list and as the label that Choose
// looks for, so it must equal the shipped label character by character.
constexpr const char* kSeparator = "========================";

// The panel opened in a development run of the real game.
class DebugPanel : public ::testing::Test {
protected:
    void SetUp() override { Open(); }

    // Kept apart from SetUp because the action test destroys its game after each button and calls
    // this again for a new one.
    void Open() {
        // emplace destroys a game still held before it builds the next, so panel and toggle have
        // to be looked up again below.
        game.emplace(GameOptions{.seed = 1, .dataFolder = {}, .cohort = std::string(), .dev = true});
        engine::Scene& scene = game->Host().GetScene();
        panel = scene.FindFirst<game::UIDebug>();
        toggle = scene.FindFirst<game::UIDebugToggle>();
        ASSERT_TRUE(panel && toggle);
        // A development run starts unlocked, so enabling the toggle brings up the actions and not
        // the password prompt.
        toggle->SetEnabled(true);
    }

    // A button with no text below it gives an empty string, which then shows up as an empty entry
    // in a compared list.
    std::string Label(engine::Button& b) {
        auto* text = b.Owner().GetComponentInChildren<toolkit::TextWrapper>(engine::Search{true, true});
        return text ? text->Text() : std::string();
    }
    // Covers the buttons of all pages in list order, whether their page is shown or not, so one
    // comparison checks the whole list.
    Names Labels() {
        Names out;
        for (engine::Button* b : panel->SearchResults()) out.push_back(Label(*b));
        return out;
    }
    // Active (on the page shown) labels only.
    Names PageLabels() {
        Names out;
        for (engine::Button* b : panel->SearchResults())
            if (b->Owner().ActiveInHierarchy()) out.push_back(Label(*b));
        return out;
    }
    // Takes the first button with this label and returns what its Click returns, so a button that
    // refuses the click gives false. A label that is not in the list is a test failure of its own
    // and gives false too.
    bool Choose(const std::string& label) {
        for (engine::Button* b : panel->SearchResults())
            if (Label(*b) == label) {
                // The button is clicked only once its page is shown. Pages wrap round, so
                // PageCount steps are enough from any start: with three pages and page 1 shown, a
                // button on page 0 is reached by way of page 2. The bound ends the loop if the
                // button never becomes active.
                for (int i = 0; i < panel->PageCount() && !b->Owner().ActiveInHierarchy(); ++i) panel->NextPage();
                return b->Click();
            }
        ADD_FAILURE() << "no choice '" << label << "'";
        return false;
    }
    bool ListShown() {
        // Held in a local so that begin and end below come from the same vector.
        const Names menus = game->Host().ShownMenus();
        return std::find(menus.begin(), menus.end(), "DebugList") != menus.end();
    }
    // Reads the service and not the panel's text, so a test sees the cohort that is really set.
    std::string Cohort() { return toolkit::PublisherCohortService::Current().GetPlayerCohort(); }
    std::string Infos() { return panel->infos->Text(); }
    // The path is relative to the panel's Actions node and is resolved on each call, so the result
    // always belongs to the game now open.
    engine::SceneObject* Node(const std::string& path) {
        return game->Host().GetScene().FindByPath("Game/UI/Debug/Panel/Window/Actions/" + path);
    }

    std::optional<Game> game;
    // This pointer and the next lead into the scene of the current game. They are good until that
    // game is reset or replaced, and Open sets them again.
    game::UIDebug* panel = nullptr;
    game::UIDebugToggle* toggle = nullptr;
};

// ---------------------------------------------------------------- levels

TEST_F(DebugPanel, TheLevelListOffersTheDefaultThenEverySectionPageByPage) {
    panel->OpenLevels();
    EXPECT_TRUE(ListShown());
    Names expected{"DEFAULT LEVELS"};
    // Built from the progression itself, so added or renamed sections do not break the test. Only
    // the leading default entry is fixed.
    for (const auto& s : game->Core().def->GetProgression()->sections) expected.push_back(s->Owner().Name());
    // More than 16 entries are also needed for the indexing below: begin() + 16 and expected[16]
    // would otherwise run past the end.
    ASSERT_GT(expected.size(), 16u) << "the shipped progression needs more than one page";
    EXPECT_EQ(Labels(), expected);

    // A phone shows one page of 16 at a time; the pages wrap round.
    ASSERT_EQ(panel->PageCount(), static_cast<int>((expected.size() + 15) / 16));
    EXPECT_EQ(PageLabels(), Names(expected.begin(), expected.begin() + 16));
    EXPECT_TRUE(panel->searchResultPager->ActiveInHierarchy());
    // From page 0 to page 1, whose first entry is number 16 counted from zero.
    panel->NextPage();
    EXPECT_EQ(PageLabels().front(), expected[16]);
    // The first step returns from page 1 to page 0, the second wraps from there to the last page.
    panel->PreviousPage();
    panel->PreviousPage();
    EXPECT_EQ(panel->PageIndex(), panel->PageCount() - 1);

    // Opened again, the list starts afresh on its first page.
    panel->OpenLevels();
    game->RunFrames(1);
    EXPECT_EQ(Labels(), expected);
    EXPECT_EQ(panel->PageIndex(), 0);
    // Counts the nodes under the list and not the search results: buttons left over from the first
    // opening would not appear in Labels but would be counted here.
    EXPECT_EQ(panel->searchResultList->Children().size(), expected.size()) << "the old buttons are gone";
}

TEST_F(DebugPanel, AForcedSectionIsPlayedOnceAndDefaultLevelsDrawsTheLevelAgain) {
    // The level drawn at start is the baseline that both later choices of the default entry must
    // bring back.
    const Names drawn = game->Host().SectionNames();
    panel->OpenLevels();
    ASSERT_TRUE(Choose("TaxMaze"));
    // A forced section replaces everything between the start and the finish, and the waiting level
    // is rebuilt at once, without a run in between.
    EXPECT_EQ(game->Host().SectionNames(), (Names{"Start", "TaxMaze", "Finish"}));
    EXPECT_TRUE(game->Core().debugForcedLevel.empty()) << "used once";
    EXPECT_EQ(game->State(), "GS_WARMUP");
    EXPECT_FALSE(ListShown()) << "back to the main menu";

    panel->OpenLevels();
    ASSERT_TRUE(Choose("DEFAULT LEVELS"));
    EXPECT_EQ(game->Host().SectionNames(), drawn) << "the waiting level is drawn as it was";

    // A forcing left unused (set but not yet built) is dropped as well.
    game->Core().debugForcedLevel = {game->Core().def->GetProgression()->sections.front()};
    panel->OpenLevels();
    ASSERT_TRUE(Choose("DEFAULT LEVELS"));
    EXPECT_EQ(game->Host().SectionNames(), drawn);
}

// ---------------------------------------------------------------- cohorts

TEST_F(DebugPanel, TheCohortListHasNoneTheRunningTestsTheSeparatorAndTheOffOnes) {
    panel->OpenAbCohorts();
    // With all tests running nothing follows the separator, which is still listed.
    EXPECT_EQ(Labels(), (Names{"NO COHORT", "final_momentum", "no_break", "diff_path", "shorter", "cheap_house",
                               "festive", kSeparator}))
        << "every cohort the feature table names runs in the shipped content";

    // Tests that stop running stay reachable, marked off, once each, in the table's order.
    toolkit::PublisherCohortService::Current().SetAbTests({"no_break", "cheap_house"});
    panel->OpenAbCohorts();
    // The off entries follow the feature table, not the order they had while running: diff_path
    // stood before shorter in the list above and stands after it here.
    EXPECT_EQ(Labels(), (Names{"NO COHORT", "no_break", "cheap_house", kSeparator, "[OFF]final_momentum",
                               "[OFF]shorter", "[OFF]diff_path", "[OFF]festive"}));

    EXPECT_FALSE(Choose(kSeparator)) << "the separator does nothing";
    EXPECT_EQ(Cohort(), "");

    ASSERT_TRUE(Choose("[OFF]shorter"));
    // The off mark belongs to the label only; the cohort that gets set is the bare name.
    EXPECT_EQ(Cohort(), "shorter");
    EXPECT_TRUE(toolkit::ABFeaturesController::Instance()->IsFeatureActive(toolkit::ABFeatures::Shorter_Levels));
    EXPECT_NE(Infos().find("\n A/B Cohort : shorter"), std::string::npos) << Infos();
    panel->OpenAbCohorts();
    // After NO COHORT, no_break and cheap_house, index 3 is the end of the running part, where the
    // separator stood before. The chosen cohort has joined that part and lost its mark.
    EXPECT_EQ(Labels()[3], "shorter") << "a chosen cohort runs from then on";

    ASSERT_TRUE(Choose("NO COHORT"));
    EXPECT_EQ(Cohort(), "");
    EXPECT_FALSE(toolkit::ABFeaturesController::Instance()->IsFeatureActive(toolkit::ABFeatures::Shorter_Levels));
    // Checks the end of the text, because a plain search for this line would also succeed with a
    // cohort name still behind the colon.
    EXPECT_TRUE(Infos().ends_with("\n A/B Cohort : ")) << Infos();
}

TEST_F(DebugPanel, InfosShowTheFullVersionAndTheCohort) {
    const auto version = toolkit::VersionUtils::GetVersionData();
    ASSERT_TRUE(version);
    EXPECT_EQ(Infos(), "Version : " + version->GetFullDebugVersion() + "\n A/B Cohort : ");
}

// ---------------------------------------------------------------- ambiances

TEST_F(DebugPanel, TheAmbianceListForcesTheWorldAndCloses) {
    panel->OpenAmbiances();
    Names ids;
    for (const auto& a : game::AmbianceController::Instance()->ambiancesDef->GetAmbiancesList()) ids.push_back(a->Id());
    // This list holds the ids alone, with no leading entry for a default as the level and cohort
    // lists have.
    EXPECT_EQ(Labels(), ids);
    EXPECT_FALSE(panel->searchResultPager->ActiveInHierarchy()) << "one page needs no pager";
    ASSERT_TRUE(Choose("Forest"));
    EXPECT_EQ(game->Host().AmbianceId(), "Forest");
    EXPECT_FALSE(ListShown());
    // Moving on to another level shows that a forced ambiance is kept, unlike a forced section,
    // which is used up by one level.
    game->Host().App()->DebugNextLevel();
    EXPECT_EQ(game->Host().AmbianceId(), "Forest") << "it lasts until changed";
}

// ---------------------------------------------------------------- actions

TEST_F(DebugPanel, EveryActionButtonDoesItsJob) {
    struct Case {
        const char* button;
        // Brings the game into a state where the check can tell something, or is null when a new
        // game will do. Poor and Reset first get coins through DebugRich, since a count of 0 would
        // otherwise prove nothing.
        std::function<void(Game&)> before;
        std::function<void(Game&)> check;
    } cases[] = {
        {"Grid/Rich", nullptr, [](Game& g) { EXPECT_EQ(g.Host().Coins(), 100000); }},
        {"Grid/Poor", [](Game& g) { g.Host().App()->DebugRich(); }, [](Game& g) { EXPECT_EQ(g.Host().Coins(), 0); }},
        {"Grid/LevelUp", nullptr,
         [](Game& g) {
             EXPECT_EQ(g.Host().PlayerLevel(), 1);
             EXPECT_EQ(g.State(), "GS_WARMUP");
         }},
        {"Grid/Key", nullptr, [](Game& g) { EXPECT_EQ(g.Host().Keys(), 1); }},
        {"Grid/Restart", nullptr, [](Game& g) { EXPECT_EQ(g.State(), "GS_STARTED"); }},
        {"Grid/QuitLevel", [](Game& g) { g.Go(); }, [](Game& g) { EXPECT_EQ(g.State(), "GS_WARMUP"); }},
        {"Grid/Finish", [](Game& g) { g.Go(); },
         [](Game& g) {
             const auto& sections = g.Core().CurrentSections;
             // The finish is the last section, so the one before it ends where the finish begins.
             // With Start, TaxMaze and Finish the size is 3 and index 1 is TaxMaze.
             const glm::vec3 end = sections[sections.size() - 2]->endLevel->Position();
             EXPECT_NEAR(g.Distance(), end.z, 0.5f) << "put at the start of the finish";
             // Nothing steers the run from here: it has to reach the win by itself within the
             // frame limit.
             EXPECT_TRUE(g.RunUntil([&] { return g.State() == "GS_WON"; }, 20 * kFps));
         }},
        {"Grid/SdkLog", nullptr,
         [](Game& g) {
             EXPECT_TRUE(g.Host().App()->GetSdkLogLevel());
             EXPECT_TRUE(engine::Application::QuitRequested()) << "the SDK reads it at start-up";
         }},
        {"Danger/Reset", [](Game& g) { g.Host().App()->DebugRich(); g.Host().App()->DebugNextLevel(); },
         [](Game& g) {
             EXPECT_EQ(g.Host().Coins(), 0);
             EXPECT_EQ(g.Host().PlayerLevel(), 0);
             // The quit flag is static and the SdkLog case just above has set it, so this also
             // needs the flag to be cleared before this check. A plain reset must not ask to quit,
             // while ClearAndQuit must.
             EXPECT_FALSE(engine::Application::QuitRequested());
         }},
        {"Danger/ResetKeepCohort", [](Game& g) { g.Host().App()->SetPlayerCohort("shorter"); },
         [](Game& g) { EXPECT_EQ(toolkit::PublisherCohortService::Current().GetPlayerCohort(), "shorter"); }},
        {"Danger/ClearAndQuit", [](Game& g) { g.Host().App()->DebugRich(); },
         [](Game& g) {
             EXPECT_TRUE(engine::Application::QuitRequested());
             // Quitting is only requested at this point, so the app still exists and can name the
             // path of its deleted file.
             EXPECT_FALSE(std::filesystem::exists(g.Host().App()->savedDataController->FullPath()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The first case uses the game that SetUp opened; each later one finds it empty after the
        // reset below.
        if (!game) Open();
        if (c.before) c.before(*game);
        engine::SceneObject* node = Node(c.button);
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(node->GetComponent<engine::Button>()->Click());
        c.check(*game);
        // Coins, levels and run state made by one button must not reach the next case.
        game.reset();
    }
}

TEST_F(DebugPanel, TheSwitchesHideTheInterfaceAndTurnPickupSafetyOff) {
    engine::SceneObject* interface = game->Host().GetScene().FindByPath("Game/UI");
    engine::SceneObject* play = game->Host().GetScene().FindByPath("Game/UI/MainMenu/PlayButton");
    ASSERT_TRUE(interface && play);
    auto* showUi = Node("Grid/ShowUi")->GetComponent<engine::Toggle>();
    EXPECT_TRUE(showUi->isOn);
    showUi->Click();
    EXPECT_EQ(engine::CanvasGroup::EffectiveAlpha(*play), 0.0f);
    // The panel lies under Game/UI as well, so hiding the interface must leave out this branch and
    // not simply fade the common parent.
    EXPECT_EQ(engine::CanvasGroup::EffectiveAlpha(*Node("Grid/Rich")), 1.0f) << "the panel stays in sight";
    showUi->Click();
    EXPECT_EQ(engine::CanvasGroup::EffectiveAlpha(*play), 1.0f);

    auto* unsafe = Node("Grid/UnsafePickups")->GetComponent<engine::Toggle>();
    EXPECT_TRUE(unsafe->isOn);
    unsafe->Click();
    EXPECT_FALSE(game::PickUpItem::DebugItemNoSafeEnabled);
    // The flag is static and outlives this game, so the second click also leaves it true for the
    // tests that follow.
    unsafe->Click();
    EXPECT_TRUE(game::PickUpItem::DebugItemNoSafeEnabled);
}

// ---------------------------------------------------------------- frame counter

TEST_F(DebugPanel, TheFrameCounterWritesTheRateEachRefreshAndToggles) {
    auto* fps = game->Host().GetScene().FindFirst<game::FpsCounter>();
    ASSERT_NE(fps, nullptr);
    // All the counting below happens while the counter is hidden, so hiding it must not stop the
    // measuring.
    EXPECT_FALSE(fps->IsVisible()) << "hidden at start";
    fps->targetText->SetText("");
    // Frames already counted since the game opened would bring the first write forward, so both
    // sums start from zero here.
    fps->frameCount = 0;
    fps->timeSum = 0.0f;
    game->RunFrames(20);  // a third of a second at 60 frames a second: not yet
    EXPECT_EQ(fps->targetText->Text(), "");
    EXPECT_EQ(fps->frameCount, 20);
    // Now 40 frames or two thirds of a second have passed, so the write fell somewhere in frames
    // 21 to 40. At most 19 frames can have been counted since, which is why the check below is for
    // fewer than 20.
    game->RunFrames(20);
    EXPECT_EQ(fps->targetText->Text(), "60");
    EXPECT_NEAR(fps->LastFps(), 60.0f, 0.01f);
    EXPECT_LT(fps->frameCount, 20) << "the counters start again after each write";

    ASSERT_TRUE(Node("Grid/FpsCounter")->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(fps->IsVisible());
    fps->ToggleVisibility();
    EXPECT_FALSE(fps->IsVisible());
}

}  // namespace

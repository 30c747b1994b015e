// The in-run screen as the shipped templates make it: money popups grouped in
// time, the status popup, the section bar, and the quit question that stops
// the game clock.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiText.h"
#include "game/app/AppController.h"
#include "game/player/RichManagePlayer.h"
#include "game/run/CoreDef.h"
#include "game/ui/SizePrefabUI.h"
#include "game/ui/UILevelSectionsProgression.h"
#include "game/ui/UISection.h"
#include "tests/game/UiTestSupport.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/pool/DelayedDestroy.h"
#include "toolkit/pool/PooledObject.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace {

using engine::Time;
using toolkit::UIIncrementableCounter;

// Shared ground for the in-run screen's tests. A test either calls ShowQuietly and feeds the
// screen its changes by hand, or calls StartRun and lets a live run drive it. The popup helpers
// read the scene under the popups' container, so they report what a player would see rather than
// what the screen believes it shows.
class UiCoreGameTest : public uitest::InterfaceTest {
protected:
    // The in-run screen over the warmed-up level, where nothing changes the
    // character's money but the test.
    void ShowQuietly() {
        Root().ShowCoreGame();
        game.RunFrames(20);
    }
    // The popups shown now (active under the popups' container), oldest first.
    std::vector<UIIncrementableCounter*> ShownPopups(const std::string& templateName) {
        std::vector<UIIncrementableCounter*> shown;
        for (engine::Transform* child : CoreGame().spawnCont->Children()) {
            // Popups given back to their pool can stay under the container, switched off, so the
            // active flag tells a live one from a spent one. Calling rfind from position 0 can
            // only match at the very start, which makes this a prefix test: whatever follows the
            // template's name in a copy's name is ignored.
            engine::SceneObject& o = child->Owner();
            if (o.ActiveSelf() && o.Name().rfind(templateName, 0) == 0)
                if (auto* counter = o.GetComponent<UIIncrementableCounter>()) shown.push_back(counter);
        }
        return shown;
    }
    // Takes the first text found on the popup or below it. The fallback string turns a missing
    // label into a readable mismatch instead of a null access.
    static std::string TextOf(UIIncrementableCounter& popup) {
        auto* text = popup.Owner().GetComponentInChildren<engine::UiText>();
        return text ? text->text : "(no text)";
    }
};

// One scripted series of money changes. Each wait counts from the change before it, so {0, 3}, {6,
// 4}, {6, 5} lands on frames 0, 6 and 12. The expected list has one entry per popup, in order, and
// is empty when nothing may show. Losses are listed as positive amounts, since their popups count
// up to the size of the loss.
struct MoneyCase {
    const char* name;
    std::vector<std::pair<int, float>> changes;  // frames to wait before, then the change
    const char* popup;                           // the template the popups come from
    std::vector<std::int64_t> shown;             // what each popup shown counts to
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const MoneyCase& c, std::ostream* os) { *os << c.name; }

class UiMoneyPopups : public UiCoreGameTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(UiMoneyPopups, ChangesCloseInTimeAddUpInOnePopup) {
    const MoneyCase& c = GetParam();
    ShowQuietly();
    // The cases pin down the rounding as well as the grouping: 0.5 then 0.7 makes 1.2 and shows 1,
    // while a lone 1.0 shows nothing at all.
    for (const auto& [frames, value] : c.changes) {
        game.RunFrames(frames);
        CoreGame().OnChangeMoney(value);
    }
    game.RunFrames(1);
    // Gathered before the longer wait below, because a popup whose life ended during that wait
    // would be inactive and ShownPopups would leave it out.
    const std::vector<UIIncrementableCounter*> shown = ShownPopups(c.popup);
    // Has to stop the test on a mismatch: the loop below indexes the expected list by the number
    // of popups found.
    ASSERT_EQ(shown.size(), c.shown.size());
    game.RunFrames(20);  // each has counted to its total by now
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The target is the total the popup was given, the current value is how far its count has
        // come. Both must match for the count to have finished on the right number.
        EXPECT_EQ(shown[i]->targetValue, c.shown[i]) << "popup " << i;
        EXPECT_EQ(shown[i]->CurrentValue(), c.shown[i]) << "popup " << i;
    }
}

// reuseSizeUpDelay is 0.5 s in the shipped screen: 6 frames are within it, 36 past it.
INSTANTIATE_TEST_SUITE_P(Cases, UiMoneyPopups,
                         ::testing::Values(MoneyCase{"HalfThenMoreWithinTheWindow", {{0, 0.5f}, {6, 0.7f}}, "PopGain", {1}},
                                           MoneyCase{"ASingleOneShowsNothing", {{0, 1.0f}}, "PopGain", {}},
                                           MoneyCase{"TwoGainsApart", {{0, 3.0f}, {36, 3.0f}}, "PopGain", {3, 3}},
                                           MoneyCase{"ARunningTotal", {{0, 3.0f}, {6, 4.0f}, {6, 5.0f}}, "PopGain", {12}},
                                           MoneyCase{"TwoLossesApart", {{0, -3.0f}, {36, -3.0f}}, "PopLoss", {3, 3}},
                                           MoneyCase{"LossesAddUpToo", {{0, -0.6f}, {6, -0.6f}}, "PopLoss", {1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiCoreGameTest, TheCharactersMoneyPopsUpOnceEvenAfterARevive) {
    StartRun();
    // A revive shows the screen again for the same character.
    Root().ShowCoreGame();
    game.RunFrames(1);
    // Goes through the character, not OnChangeMoney, so that the screen's subscription is what is
    // tested. A second subscription would deliver 15 twice in the same instant, and grouping would
    // turn that into a single popup of 30.
    game.Rich().LooseOrWinMoneyWithFx(15, false);
    game.RunFrames(30);
    const auto gains = ShownPopups("PopGain");
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(gains[0]->targetValue, 15) << "subscribed once";
    EXPECT_EQ(TextOf(*gains[0]), "+15");

    // The gain may still be on screen here. It does not disturb the count below, which looks only
    // at popups made from the loss template.
    game.Rich().LooseOrWinMoneyWithFx(-10, false);
    game.RunFrames(30);
    const auto losses = ShownPopups("PopLoss");
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_EQ(TextOf(*losses[0]), "-10");
}

TEST_F(UiCoreGameTest, APopupThatEndedIsNeverShownFromItsPool) {
    ShowQuietly();
    // A long group: the popup's life (1 s) ends while changes keep coming;
    // the next change takes a popup from the pool again.
    int handOuts = 0;
    // Starts at zero so that the first popup, with its whole life ahead, counts as the first
    // hand-out.
    float lastLife = 0.0f;
    // One change per frame never leaves a gap as long as the grouping delay, so all 150 belong to
    // one group that outlasts a single popup. The first change, 2.0, is already enough to show
    // one.
    for (int i = 0; i < 150; ++i) {
        CoreGame().OnChangeMoney(2.0f);
        UIIncrementableCounter* popup = CoreGame().poppingSizeUp.Get();
        ASSERT_NE(popup, nullptr);
        auto* pooled = popup->Owner().GetComponent<toolkit::PooledObject>();
        // An unused popup here would mean the screen still writes to an object its pool is free to
        // give to someone else.
        ASSERT_TRUE(pooled && pooled->Used()) << "frame " << i << ": a popup shown is handed out";
        EXPECT_TRUE(popup->Owner().ActiveSelf());
        EXPECT_EQ(popup->GetTransform().Parent(), CoreGame().spawnCont.Get());
        // A hand-out restarts the popup's life.
        const float life = popup->Owner().GetComponent<toolkit::DelayedDestroy>()->RemainingDelay();
        // The remaining delay only runs down between hand-outs, so a rise from one frame to the
        // next marks a fresh one.
        if (life > lastLife) ++handOuts;
        lastLife = life;
        game.RunFrames(1);
    }
    EXPECT_GE(handOuts, 2) << "the popup came back for the rest of the group";
}

TEST_F(UiCoreGameTest, AShowClearsThePopupsBackToTheirPools) {
    StartRun();
    CoreGame().OnChangeMoney(5.0f);
    CoreGame().OnChangeMoney(-5.0f);
    CoreGame().OnChangeStatus(game::TypeRich{"RICH", "rich_rich", {1, 1, 0, 1}}, {1, 1, 0, 1});
    // Kept as a plain pointer because the show below empties the screen's own reference, and the
    // popup must still be examined afterwards.
    auto* gain = CoreGame().poppingSizeUp.Get();
    ASSERT_NE(gain, nullptr);
    Root().ShowCoreGame();
    for (engine::Transform* child : CoreGame().spawnCont->Children())
        EXPECT_FALSE(child->Owner().ActiveSelf()) << child->Owner().Name();
    // Being switched off is not enough: a hidden popup still marked as used would never be handed
    // out again.
    EXPECT_FALSE(gain->Owner().GetComponent<toolkit::PooledObject>()->Used());
    // The reference must be dropped too, or the next change would add to a popup that is back in
    // its pool.
    EXPECT_EQ(CoreGame().poppingSizeUp.Get(), nullptr);
    EXPECT_EQ(CoreGame().sizeTxt.Get(), nullptr);
}

TEST_F(UiCoreGameTest, TheStatusPopsUpInItsLevelsColour) {
    StartRun();
    const glm::vec4 gold(1.0f, 0.8f, 0.1f, 1.0f);
    CoreGame().OnChangeStatus(game::TypeRich{"RICH", "rich_rich", gold}, gold);
    game::SizePrefabUI* status = CoreGame().sizeTxt.Get();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetTransform().Parent(), CoreGame().spawnCont.Get());
    game.RunFrames(1);
    auto* label = status->Owner().GetComponentInChildren<engine::UiText>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "RICH");
    EXPECT_EQ(label->color, gold);
    game.RunFrames(90);
    EXPECT_EQ(CoreGame().sizeTxt.Get(), nullptr) << "gone after its pop";

    // Two levels passed in one go: only the latest stays on screen.
    CoreGame().OnChangeStatus(game::TypeRich{"POOR", "rich_poor", gold}, gold);
    // Remembered before the second status replaces it in sizeTxt. No frame runs between the two
    // calls, so the first must be switched off at once, and the second must be a different object.
    engine::SceneObject* first = &CoreGame().sizeTxt->Owner();
    CoreGame().OnChangeStatus(game::TypeRich{"MIDDLE_CLASS", "rich_middle", gold}, gold);
    EXPECT_FALSE(first->ActiveSelf());
    game.RunFrames(1);
    int shown = 0;
    for (engine::Transform* child : CoreGame().spawnCont->Children())
        if (child->Owner().GetComponent<game::SizePrefabUI>() && child->Owner().ActiveSelf()) ++shown;
    EXPECT_EQ(shown, 1);
}

TEST_F(UiCoreGameTest, TheSectionBarHasAMarkPerSectionAndTheLevelsAtItsEnds) {
    StartRun();
    auto& bar = *Find<game::UILevelSectionsProgression>("UI/CoreGame/Sections");
    const std::int64_t level = game.Host().App()->GetPlayerLevel();
    const std::size_t count = game.Core().CurrentLevelPrefabs().size();
    ASSERT_EQ(bar.sections.size(), count);
    EXPECT_EQ(bar.sectionsCont->ChildCount(), static_cast<int>(count));
    auto levelText = [](game::UISection& mark) {
        return mark.levelCont->ActiveSelf() ? mark.levelTxt->Text() : std::string("(none)");
    };
    // The player level counts from zero and the labels from one: at level 0 the bar reads 1 at its
    // start and 2 on its last mark.
    EXPECT_EQ(levelText(*bar.startSection), std::to_string(level + 1));
    EXPECT_EQ(levelText(*bar.sections.back()), std::to_string(level + 2));
    EXPECT_EQ(levelText(*bar.sections.front()), "(none)");

    // Joins the two animator flags into one word, so a mark with both set reads "currentcomplete".
    auto state = [&](std::size_t i) {
        engine::Animator& a = *bar.sections[i]->anim;
        return std::string(a.GetBool("Current") ? "current" : "") + (a.GetBool("Complete") ? "complete" : "");
    };
    EXPECT_EQ(state(0), "current");
    EXPECT_EQ(state(1), "");
    // The index is set before the event because the marks are worked out from it when the event
    // fires. Completing section 1 marks it complete while it is still current; the change event
    // then leaves it current only.
    game.Core().CurrentSectionIndex = 1;
    game.Core().onSectionCompleted();
    EXPECT_EQ(state(0), "complete");
    EXPECT_EQ(state(1), "currentcomplete");
    game.Core().onSectionChanged();
    EXPECT_EQ(state(1), "current");

    // The next show rebuilds the bar rather than adding to it.
    Root().ShowCoreGame();
    game.RunFrames(1);
    EXPECT_EQ(bar.sectionsCont->ChildCount(), static_cast<int>(count));
}

TEST_F(UiCoreGameTest, TheMarksFillUpAsTheCharacterRunsALevelBuiltWhole) {
    StartRun();
    auto& bar = *Find<game::UILevelSectionsProgression>("UI/CoreGame/Sections");
    // Marks 0, 1 and 2 are read below, the third to show that nothing beyond the current mark
    // lights up.
    ASSERT_GE(bar.sections.size(), 3u);
    auto current = [&](std::size_t i) { return bar.sections[i]->anim->GetBool("Current"); };
    auto complete = [&](std::size_t i) { return bar.sections[i]->anim->GetBool("Complete"); };
    EXPECT_TRUE(current(0));
    ASSERT_TRUE(game.RunUntil([&] { return game.Distance() > scenario::kStartLength + 1.0f; }));
    game.RunFrames(1);
    // With the index still at 0, the marks can only have moved because of how far the character
    // has run.
    EXPECT_EQ(game.Core().CurrentSectionIndex, 0) << "the run itself never moves on";
    EXPECT_TRUE(complete(0));
    EXPECT_TRUE(current(1));
    EXPECT_FALSE(complete(1));
    EXPECT_FALSE(current(2));

    ASSERT_TRUE(game.RunToEnd());
    game.RunFrames(1);
    EXPECT_TRUE(current(bar.sections.size() - 1)) << "the finish is the last mark";
    // Stops one short of the end, since the last mark is the finish and is checked as current
    // instead. Writing i + 1 keeps the unsigned size from wrapping.
    for (std::size_t i = 0; i + 1 < bar.sections.size(); ++i) EXPECT_TRUE(complete(i)) << "mark " << i;
}

// ---------------------------------------------------------------- quitting

enum class Answer { Leave, Continue, BackKey };

class UiQuitQuestion : public UiCoreGameTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(UiQuitQuestion, StopsTheClockWhileItAsks) {
    StartRun();
    ASSERT_TRUE(Tap("UI/CoreGame/QuitButton"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(QuitPopup().IsShown());
    const float distance = game.Distance();
    game.RunFrames(30);
    // Exact equality is meant: with the time scale at zero, not even a small drift is allowed over
    // the 30 frames.
    EXPECT_EQ(game.Distance(), distance) << "nothing moves while it asks";
    EXPECT_TRUE(Node("UI/QuitPopup/Panel/Cancel")->ActiveSelf());

    switch (GetParam()) {
        case Answer::Leave:
            ASSERT_TRUE(Tap("UI/QuitPopup/Panel/Confirm"));
            break;
        case Answer::Continue:
            ASSERT_TRUE(Tap("UI/QuitPopup/Panel/Cancel"));
            break;
        case Answer::BackKey:
            EXPECT_TRUE(Menus().PressBack());
            break;
    }
    // Checked before any frame runs: the clock restarts with the answer itself and does not wait
    // for the hide animation.
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(QuitPopup().IsShown());
    game.RunFrames(30);
    EXPECT_FALSE(Node("UI/QuitPopup")->ActiveSelf()) << "its hide animation switched it off";
    // The back key shares the other branch, as it must act exactly like choosing to continue.
    if (GetParam() == Answer::Leave) {
        EXPECT_EQ(game.State(), "GS_WARMUP") << "back to the warmed-up level";
        EXPECT_FALSE(CoreGame().IsShown());
    } else {
        EXPECT_EQ(game.State(), "GS_STARTED");
        EXPECT_TRUE(CoreGame().IsShown());
        EXPECT_GT(game.Distance(), distance) << "the run goes on";
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, UiQuitQuestion, ::testing::Values(Answer::Leave, Answer::Continue, Answer::BackKey),
                         [](const auto& info) {
                             // These become part of the test names, where GoogleTest accepts only
                             // letters, digits and underscores.
                             switch (info.param) {
                                 case Answer::Leave: return std::string("Leave");
                                 case Answer::Continue: return std::string("Continue");
                                 default: return std::string("BackKey");
                             }
                         });

TEST_F(UiCoreGameTest, ATapOnLeaveWhileThePopupLeavesLeavesOnce) {
    StartRun();
    int exits = 0;
    game.Host().App()->onGameExited.AddListener([&] { ++exits; });
    CoreGame().TryQuit();
    game.RunFrames(20);
    // No frame runs between the two calls, so the second reaches a popup that has been answered
    // but is still on its way out.
    QuitPopup().Confirm();
    QuitPopup().Confirm();  // a second tap during the hide animation
    EXPECT_EQ(exits, 1);
}

TEST_F(UiCoreGameTest, AQuestionWithoutCancelHidesItsCancelButtonAndBackStillCloses) {
    StartRun();
    bool confirmed = false;
    // The null second callback is what makes this a question without a cancel choice. Back must
    // still close it, and must not count as a confirmation.
    QuitPopup().Show([&] { confirmed = true; }, nullptr);
    game.RunFrames(20);
    EXPECT_FALSE(Node("UI/QuitPopup/Panel/Cancel")->ActiveSelf());
    EXPECT_TRUE(Menus().PressBack());
    EXPECT_FALSE(QuitPopup().IsShown());
    EXPECT_FALSE(confirmed);
    EXPECT_TRUE(CoreGame().IsShown()) << "the back key closed only the popup";
}

}  // namespace

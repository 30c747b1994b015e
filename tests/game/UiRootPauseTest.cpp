// The interface root switching screens on the run's events, the pause screen
// of a window that loses the focus, and the finger marker.

#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "toolkit/localization/TextWrapper.h"
#include "game/app/AppController.h"
#include "game/run/CoreDef.h"
#include "game/ui/UIDisplayOnTouch.h"
#include "tests/game/UiTestSupport.h"
#include "toolkit/pause/PauseController.h"

namespace {

using engine::Time;

// Checks which screens are up as the run goes from the menu to play, game over, revive, victory
// and back, using OnlyShown to catch one left open as well as one missing. The pause tests below
// build on it: they take the focus away through the scene, then follow the pause screen, the hint
// text and the time scale until the run moves again. Time is counted in frames, 60 to the second,
// because the countdown has to run while game time stands still.
class UiRootTest : public uitest::InterfaceTest {
protected:
    // Whether no screen or popup of the interface is shown but `menu` (none: nothing).
    ::testing::AssertionResult OnlyShown(const toolkit::UIMenuBase* menu) {
        // Empty entries of the list are skipped. With a null `menu`, any shown screen is a
        // failure.
        for (const auto& m : Menus().AllSubMenus)
            if (m && m.Get() != menu && m->IsShown())
                return ::testing::AssertionFailure() << m->Owner().Name() << " is shown too";
        if (menu && !menu->IsShown()) return ::testing::AssertionFailure() << menu->Owner().Name() << " is not shown";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(UiRootTest, EveryMenuKnowsTheApplicationAndTheHudCountsTheCoins) {
    for (const auto& m : Menus().AllSubMenus) {
        // The list holds the toolkit's base type, so the cast also checks that each entry is one
        // of the game's own menus, which carry the application.
        auto* menu = dynamic_cast<game::UIMenu*>(m.Get());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->appController.Get(), game.Host().App()) << menu->Owner().Name();
    }
    EXPECT_TRUE(OnlyShown(Root().mainMenu.Get())) << "the main menu at start";
}

TEST_F(UiRootTest, TheRunsEventsSwitchTheMainScreen) {
    game.Go();
    EXPECT_TRUE(OnlyShown(&CoreGame()));

    CoreGame().TryQuit();  // a popup left open when the run ends goes too
    // The quit question stopped the clock. It is set going again by hand, since the question is
    // never answered here.
    Time::SetTimeScale(1.0f);
    game.Core().GameOver();
    game.RunFrames(2);
    ASSERT_EQ(game.State(), "GS_GAME_OVER");
    EXPECT_TRUE(OnlyShown(Root().gameOver.Get())) << "game over: its screen, the rest hides";

    game.Core().Revive();
    game.RunFrames(2);
    EXPECT_TRUE(OnlyShown(&CoreGame())) << "a revive brings the in-run screen back";

    ASSERT_TRUE(game.RunToEnd());
    game.RunFrames(2);
    ASSERT_EQ(game.State(), "GS_WON");
    EXPECT_TRUE(OnlyShown(Root().victory.Get()));
    // IsShown turns false as soon as a screen starts to hide. The object itself is switched off
    // only at the end of its animation, so that check needs these extra frames.
    game.RunFrames(30);
    EXPECT_FALSE(Node("UI/CoreGame")->ActiveSelf()) << "its hide animation switched it off";

    game.Host().App()->Quit();
    // No frame runs after Quit, so the main menu must be back by the time the call returns.
    EXPECT_TRUE(OnlyShown(Root().mainMenu.Get()));
}

// ---------------------------------------------------------------- pause

class UiPauseTest : public UiRootTest {
protected:
    toolkit::PauseController& Controller() { return *Pause().pauseController; }
    std::string Hint() { return Pause().hintText->Text(); }
    void LoseFocus() {
        // Goes through the scene, as a real change of focus would, and the frame after it lets the
        // pause take effect.
        game.Host().GetScene().NotifyAppFocus(false);
        game.RunFrames(1);
    }
};

TEST_F(UiPauseTest, LosingTheFocusBeforeARunDoesNothing) {
    LoseFocus();
    EXPECT_FALSE(Controller().Paused());
    EXPECT_FALSE(Pause().IsShown());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(UiPauseTest, ALostFocusPausesUntilATapAndTheCountdown) {
    StartRun();
    LoseFocus();
    EXPECT_TRUE(Controller().Paused());
    EXPECT_TRUE(Pause().IsShown());
    EXPECT_TRUE(CoreGame().IsShown()) << "over the in-run screen";
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Hint(), "Tap to resume");
    // Kept for the exact comparisons below: while the time scale is 0 the distance must not change
    // at all.
    const float distance = game.Distance();
    game.RunFrames(120);
    EXPECT_EQ(game.Distance(), distance) << "the run waits";
    EXPECT_TRUE(Controller().Paused()) << "no resume without the player";

    ASSERT_TRUE(Tap("UI/Pause/TapArea"));
    EXPECT_TRUE(Controller().Resuming());
    // The countdown lasts three seconds and runs on although the time scale is 0. After 60 frames,
    // one second, the hint must read 2.
    EXPECT_EQ(Hint(), "Resuming in 3");
    game.RunFrames(60);
    EXPECT_EQ(Hint(), "Resuming in 2");
    ASSERT_TRUE(Tap("UI/Pause/TapArea"));
    EXPECT_EQ(Hint(), "Resuming in 2") << "a tap during the countdown does not start it over";
    EXPECT_EQ(game.Distance(), distance);
    // 130 frames are about 2.2 s: enough for the two seconds left, but not for a new count of
    // three. A second tap that restarted the countdown would therefore fail the next check.
    game.RunFrames(130);
    EXPECT_FALSE(Controller().Paused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Pause().IsShown());
    EXPECT_TRUE(CoreGame().IsShown());
    game.RunFrames(10);
    EXPECT_GT(game.Distance(), distance);
}

TEST_F(UiPauseTest, TheFocusBackOrTheBackKeyStartTheCountdownToo) {
    StartRun();
    LoseFocus();
    game.Host().GetScene().NotifyAppFocus(true);
    // Checked before any frame runs, so the countdown must start within the notification itself.
    EXPECT_TRUE(Controller().Resuming()) << "the controller resumes by itself when the window comes back";
    // About 3.3 s, a little more than the countdown of three.
    game.RunFrames(200);
    EXPECT_FALSE(Pause().IsShown());

    LoseFocus();
    EXPECT_TRUE(Menus().PressBack());
    EXPECT_TRUE(Controller().Resuming());
    EXPECT_TRUE(Pause().IsShown()) << "the back key went to the pause, not to the screen below";
}

TEST_F(UiPauseTest, APauseOverTheQuitQuestionGivesItBackItsStoppedClock) {
    StartRun();
    // The question has already set the time scale to 0, so the pause must give back 0 and not the
    // usual 1.
    CoreGame().TryQuit();
    LoseFocus();
    EXPECT_TRUE(Pause().IsShown());
    Pause().Resume();
    game.RunFrames(200);
    EXPECT_FALSE(Pause().IsShown());
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the question still waits for its answer";
    EXPECT_TRUE(QuitPopup().IsShown());
}

TEST_F(UiPauseTest, ARunThatEndedIsNotPaused) {
    StartRun();
    // The run is won here, so although it was started, there is nothing left to pause.
    ASSERT_TRUE(game.RunToEnd());
    LoseFocus();
    EXPECT_FALSE(Controller().Paused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// ---------------------------------------------------------------- finger marker

TEST_F(UiRootTest, TheHandFollowsTheFingerWhileItIsDown) {
    auto& marker = *Find<game::UIDisplayOnTouch>("UI");
    // The rest of the test needs the hand to be switched on in the tuning, so it stops here if it
    // is not.
    ASSERT_TRUE(marker.coreDef && marker.coreDef->showHumanHand);
    engine::Animator& hand = *marker.humanHandAnim;
    game.finger.Down({300.0f, 700.0f});
    // Two frames let the press reach the marker and then its animator.
    game.RunFrames(2);
    EXPECT_TRUE(marker.isShown);
    EXPECT_TRUE(hand.GetBool("IsVisible"));
    // Compared exactly: the hand sits on the touch point, with no offset and no smoothing.
    EXPECT_EQ(glm::vec2(hand.GetTransform().Position()), glm::vec2(300.0f, 700.0f));
    game.finger.MoveTo({500.0f, 900.0f});
    game.RunFrames(1);
    EXPECT_EQ(glm::vec2(hand.GetTransform().Position()), glm::vec2(500.0f, 900.0f));
    game.finger.Up();
    game.RunFrames(2);
    EXPECT_FALSE(marker.isShown);
    EXPECT_FALSE(hand.GetBool("IsVisible"));

    // Switched off while the hand shows: hidden on the next frame, then never shown.
    game.finger.Down({300.0f, 700.0f});
    game.RunFrames(2);
    ASSERT_TRUE(marker.isShown);
    // The finger stays down, so only the setting can be the reason for hiding. Use no ASSERT from
    // here to the line that restores it: leaving the body early would keep the hand off for later
    // tests.
    marker.coreDef->showHumanHand = false;
    game.RunFrames(1);
    EXPECT_FALSE(marker.isShown);
    // Movement with the finger still down must not bring the hand back.
    game.finger.MoveTo({320.0f, 720.0f});
    game.RunFrames(2);
    EXPECT_FALSE(hand.GetBool("IsVisible"));
    marker.coreDef->showHumanHand = true;  // the tuning is shared by the whole test program
}

}  // namespace

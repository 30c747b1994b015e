/*
 * Drives a pause component through a scene and checks its flags and events. The fixture subscribes
 * to three events and logs each call with the Paused and Resuming flags read at that moment, so
 * one string comparison covers both order and state. Switches to and from the background are
 * simulated through the scene, and time passes only through scene.Tick. The clock and the
 * application state are global, so they are reset before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "toolkit/pause/PauseController.h"

namespace {

using engine::Time;
using toolkit::PauseController;

class PauseControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        engine::Application::Reset();
        pause = scene.CreateObject("Pause")->AddComponent<PauseController>();
        // Each event notes the flags its listeners see.
        pause->onGamePaused.AddListener([this] { Note("paused"); });
        pause->onGameResuming.AddListener([this] { Note("resuming"); });
        pause->onGameResumed.AddListener([this] { Note("resumed"); });
    }
    void TearDown() override {
        engine::Application::Reset();
        Time::Reset();
    }
    void Note(const std::string& what) {
        // The suffix is P or - for Paused, then R or - for Resuming, so "paused --" means that
        // neither flag was set yet when the event fired.
        log.push_back(what + (pause->Paused() ? " P" : " -") + (pause->Resuming() ? "R" : "-"));
    }
    void Background() { scene.NotifyAppPause(true); }
    void Foreground() { scene.NotifyAppPause(false); }

    engine::Scene scene;
    PauseController* pause = nullptr;
    std::vector<std::string> log;
};

TEST_F(PauseControllerTest, BackgroundBeforeStartDoesNothing) {
    pause->autoResume = true;
    Background();
    Foreground();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(pause->Paused());
}

TEST_F(PauseControllerTest, ListenersSeeTheFlagsBeforeTheyChange) {
    pause->autoResume = true;
    pause->StartGame();
    Background();
    Background();  // already paused: nothing more
    Foreground();
    // No "resuming" entry and no Tick: with the countdown left at its default, the resume
    // completes inside Foreground().
    EXPECT_EQ(log, (std::vector<std::string>{"paused --", "resumed P-"}));
    EXPECT_FALSE(pause->Paused());
    EXPECT_TRUE(pause->Started());
}

TEST_F(PauseControllerTest, WithoutAutoResumeTheGameStaysPausedUntilResumeIsCalled) {
    pause->StartGame();
    Background();
    Foreground();
    scene.Tick(1.0f);
    EXPECT_TRUE(pause->Paused());
    pause->Resume();
    EXPECT_FALSE(pause->Paused());
    EXPECT_EQ(log.back(), "resumed P-");
}

TEST_F(PauseControllerTest, CountdownRunsInRealTimeAndEndsOnTheFirstFrameBeyondIt) {
    pause->resumingCountdown = 3;
    pause->autoResume = true;
    pause->StartGame();
    Background();
    Time::SetTimeScale(0.0f);  // listeners may stop the game clock; the countdown must still run
    Foreground();
    // Unlike the other two events, this one fires with its own flag already set.
    EXPECT_EQ(log.back(), "resuming PR");
    EXPECT_FLOAT_EQ(pause->ResumingRemainingTime(), 3.0f);

    scene.Tick(1.0f);
    EXPECT_FLOAT_EQ(pause->ResumingRemainingTime(), 2.0f);
    scene.Tick(2.0f);  // exactly 3 s: not beyond yet
    EXPECT_TRUE(pause->Resuming());
    EXPECT_FLOAT_EQ(pause->ResumingRemainingTime(), 0.0f);
    // 3.25 s in total is past the 3 s limit, and only now does the resume complete.
    scene.Tick(0.25f);
    EXPECT_FALSE(pause->Resuming());
    EXPECT_FALSE(pause->Paused());
    EXPECT_EQ(log.back(), "resumed P-");
}

TEST_F(PauseControllerTest, ResumeAgainRestartsTheCountdown) {
    pause->resumingCountdown = 2;
    pause->StartGame();
    pause->Pause();
    pause->Resume();
    scene.Tick(1.5f);
    pause->Resume();
    scene.Tick(1.5f);
    // Without a restart 1.5 + 1.5 = 3 s would already have passed the 2 s limit. Counted from the
    // second Resume it is 1.5 s, and the next frame makes it 2.5 s.
    EXPECT_TRUE(pause->Resuming());
    scene.Tick(1.0f);
    EXPECT_FALSE(pause->Resuming());
}

TEST_F(PauseControllerTest, StopGameDropsTheCountdownSilently) {
    pause->resumingCountdown = 1;
    pause->StartGame();
    pause->Pause();
    pause->Resume();
    // Drops the entries made by Pause and Resume, so anything logged later comes from StopGame or
    // from a countdown that survived it.
    log.clear();
    pause->StopGame();
    scene.Tick(2.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(pause->Started() || pause->Paused() || pause->Resuming());
}

TEST_F(PauseControllerTest, DisabledComponentDoesNotPause) {
    pause->StartGame();
    pause->SetEnabled(false);
    Background();
    pause->Pause();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(pause->Paused());
}

TEST_F(PauseControllerTest, InTheEditorOnlyPausesWhenAskedTo) {
    engine::Application::SetEditor(true);
    pause->StartGame();
    Background();
    EXPECT_FALSE(pause->Paused());
    pause->pauseInEditor = true;
    // No Foreground() is needed in between, because the first notification left the game unpaused.
    Background();
    EXPECT_TRUE(pause->Paused());
}

}  // namespace

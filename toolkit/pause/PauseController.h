#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace toolkit {

// Turns the application going to the background and coming back into pause
// and resume events for a running game, with an optional countdown before the
// game runs again. It stops nothing itself: listeners decide what a pause
// means (a pause screen, the game clock, a countdown display).
class PauseController : public engine::Component {
public:
    bool pauseInEditor = false;  // also react to background and foreground in the editor
    int resumingCountdown = 0;   // seconds between resuming and resumed; <= 0 resumes at once
    bool autoResume = false;     // resume when the application comes back
    engine::Event onGamePaused;
    engine::Event onGameResuming;
    engine::Event onGameResumed;

    void Visit(engine::FieldVisitor& v) override;

    void StartGame();
    void StopGame();
    void Pause();
    void Resume();

    bool Started() const { return started; }
    void SetStarted(bool value) { started = value; }
    bool Paused() const { return paused; }
    void SetPaused(bool value) { paused = value; }
    bool Resuming() const { return resuming; }
    void SetResuming(bool value) { resuming = value; }

    // Seconds left in the countdown (real time).
    float ResumingRemainingTime() const;

    void OnAppPause(bool pauseStatus) override;

protected:
    void OnUpdate() override;

private:
    void Resumed();
    float Elapsed() const;

    bool started = false;
    bool paused = false;
    bool resuming = false;
    float resumingTime = 0.0f;  // real time at which the countdown started
};

}  // namespace toolkit

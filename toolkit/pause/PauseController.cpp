/*
 * Runs the pause cycle on three flags: Pause sets paused, Resume either finishes at once or starts
 * a countdown that OnUpdate watches, and Resumed clears paused. During the countdown paused stays
 * true beside resuming, until the resumed listeners have been told.
 */
#include "toolkit/pause/PauseController.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/serial/FieldVisitor.h"

namespace toolkit {

void PauseController::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "pauseInEditor", pauseInEditor);
    engine::Field(v, "resumingCountdown", resumingCountdown);
    engine::Field(v, "autoResume", autoResume);
    engine::Field(v, "onGamePaused", onGamePaused);
    engine::Field(v, "onGameResuming", onGameResuming);
    engine::Field(v, "onGameResumed", onGameResumed);
}

void PauseController::StartGame() {
    started = true;
    paused = false;
    resuming = false;
}

// Invokes no event. A countdown under way ends silently, as OnUpdate acts only while resuming is
// set.
void PauseController::StopGame() {
    started = false;
    paused = false;
    resuming = false;
}

void PauseController::OnAppPause(bool pauseStatus) {
    if (engine::Application::IsEditor() && !pauseInEditor) return;
    if (pauseStatus) {
        if (!paused && started) Pause();
    } else if (paused && started && autoResume) {
        Resume();
    }
}

void PauseController::Pause() {
    if (!Enabled() || !started) return;
    // Cancels a countdown under way, so OnUpdate does not complete the resume later.
    resuming = false;
    // Listeners still see the game running, as they are told it is pausing.
    onGamePaused.Invoke();
    paused = true;
}

void PauseController::Resume() {
    if (resumingCountdown <= 0) {
        Resumed();
        return;
    }
    resuming = true;
    onGameResuming.Invoke();
    resumingTime = engine::Time::RealTime();
}

void PauseController::Resumed() {
    resuming = false;
    onGameResumed.Invoke();
    paused = false;
}

float PauseController::Elapsed() const { return engine::Time::RealTime() - resumingTime; }

float PauseController::ResumingRemainingTime() const {
    const float elapsed = Elapsed();
    const float countdown = static_cast<float>(resumingCountdown);
    // With a countdown of 3, 1 second elapsed leaves 2; after 4 seconds the result is 0, not -1.
    return elapsed > countdown ? 0.0f : countdown - elapsed;
}

void PauseController::OnUpdate() {
    // Real time, so the countdown runs while listeners hold the game clock at 0.
    if (resuming && Elapsed() > static_cast<float>(resumingCountdown)) Resumed();
}

}  // namespace toolkit

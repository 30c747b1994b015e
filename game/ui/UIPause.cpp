/*
 * Turns the pause controller's events into a stopped clock, a visible screen and a hint text. A
 * pause saves the time scale and sets it to 0; the resumed event or any Hide gives it back, and
 * holdsClock_ tells whether there is something to give back. While the clock is held, every update
 * rewrites the hint, which makes the countdown advance.
 */
#include "game/ui/UIPause.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/pause/PauseController.h"

namespace game {

void UIPause::Visit(engine::FieldVisitor& v) {
    UIMenu::Visit(v);
    engine::Field(v, "pauseController", pauseController);
    engine::Field(v, "hintText", hintText);
}

void UIPause::OnSetup() {
    toolkit::PauseController* pause = pauseController.Get();
    if (!pause) {
        engine::Log::Warning("UIPause has no pauseController: the game never shows its pause screen", this);
        return;
    }
    pause->onGamePaused.AddListener(this, [this] { OnGamePaused(); }, "UIPause.OnGamePaused");
    pause->onGameResuming.AddListener(this, [this] { OnGameResuming(); }, "UIPause.OnGameResuming");
    pause->onGameResumed.AddListener(this, [this] { OnGameResumed(); }, "UIPause.OnGameResumed");
}

void UIPause::OnGamePaused() {
    // A second pause event before the clock is given back must not save the 0 set here, or the
    // restore would leave the game stopped.
    if (!holdsClock_) {
        clockBefore_ = engine::Time::TimeScale();
        holdsClock_ = true;
    }
    engine::Time::SetTimeScale(0.0f);
    // Forgetting the last hint makes WriteHint set the text anew for this show.
    shownHint_.clear();
    Show();
    WriteHint();
}

void UIPause::OnGameResuming() { WriteHint(); }

void UIPause::OnGameResumed() {
    RestoreClock();
    Hide();
}

void UIPause::Resume() {
    toolkit::PauseController* pause = pauseController.Get();
    // A tap during the countdown must not start it again.
    if (!pause || !pause->Paused() || pause->Resuming()) return;
    pause->Resume();
}

bool UIPause::OnBack() {
    Resume();
    return true;  // the back key never reaches the screens under a pause
}

void UIPause::Hide() {
    // Whoever hides the screen gives the clock back, so it is never left stopped.
    RestoreClock();
    UIMenu::Hide();
}

void UIPause::RestoreClock() {
    // OnGameResumed restores and then calls Hide, which restores again; the flag turns the second
    // call into a no-op.
    if (!holdsClock_) return;
    holdsClock_ = false;
    engine::Time::SetTimeScale(clockBefore_);
}

void UIPause::OnUpdate() {
    if (holdsClock_) WriteHint();
}

void UIPause::WriteHint() {
    toolkit::TextWrapper* hint = hintText.Get();
    toolkit::LocalizationManager* loc = toolkit::LocalizationManager::Instance();
    if (!hint || !loc) return;
    const toolkit::PauseController* pause = pauseController.Get();
    std::string text;
    if (pause && pause->Resuming()) {
        // Rounded up, so 2.3 seconds left reads 3. The floor of 1 keeps the text from showing 0
        // once the time has run out.
        const int seconds = static_cast<int>(std::ceil(pause->ResumingRemainingTime()));
        text = loc->LocalizeFormat("resume_in", {std::to_string(seconds < 1 ? 1 : seconds)});
    } else {
        text = loc->Localize("tap_to_resume");
    }
    // This runs on each update while paused, so the label is touched only when the text differs,
    // about once a second in the countdown.
    if (text == shownHint_) return;
    shownHint_ = text;
    hint->SetText(text);
}

}  // namespace game

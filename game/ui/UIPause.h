#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/ui/UIMenu.h"

namespace toolkit {
class PauseController;
class TextWrapper;
}  // namespace toolkit

namespace game {

// The pause screen of a run: shown when the pause controller pauses (the
// application went to the background or lost the focus), with the game
// clock stopped; "Tap to resume", then the countdown "Resuming in 3" while
// it resumes; the clock runs again and the screen goes when the controller
// says the game resumed. A tap anywhere (UIPause.Resume) or the back key
// starts the countdown.
// Data: {"type": "UIPause", "animator": "#:Animator", "pauseController": (the scene's),
//        "hintText": "#Hint:TextWrapper", "resumeButton": "#TapArea:Button"}
class UIPause : public UIMenu {
public:
    engine::Ref<toolkit::PauseController> pauseController;
    engine::Ref<toolkit::TextWrapper> hintText;  // "Tap to resume" / "Resuming in {0}"

    void Visit(engine::FieldVisitor& v) override;

    void OnSetup() override;
    void OnGamePaused();
    void OnGameResuming();
    void OnGameResumed();
    // Starts the countdown (once: taps during it change nothing).
    void Resume();
    bool OnBack() override;
    void Hide() override;

    // Whether this screen holds the game clock stopped.
    bool HoldsClock() const { return holdsClock_; }

protected:
    void OnUpdate() override;

private:
    void RestoreClock();
    void WriteHint();

    bool holdsClock_ = false;
    float clockBefore_ = 1.0f;  // the time scale found at the pause (a quit popup may hold it at 0)
    std::string shownHint_;
};

}  // namespace game

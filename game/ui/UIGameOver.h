#pragma once

#include "engine/core/Object.h"
#include "game/ui/UIMenu.h"
#include "toolkit/audio/SFX.h"

namespace engine {
class SceneObject;
}
namespace toolkit {
class UIIncrementableCounter;
class UIIncrementableGauge;
}  // namespace toolkit

namespace game {

class CoreController;
class UIBestScorePanel;

// The game-over screen: while the run can still be revived and a rewarded
// video is available, a revive offer with a countdown that empties over the
// run tuning's maxReviveDuration of real time (so it runs while the game is
// paused too); then, or at once, the retry. The best score to beat shows
// under the title once there is one.
// Wireable: Revive, NoThanks, Quit (the retry), ShowRespawn.
class UIGameOver : public UIMenu {
public:
    engine::Ref<toolkit::UIIncrementableCounter> levelCounter;  // optional
    engine::Ref<engine::SceneObject> retryCont;                 // the retry button
    engine::Ref<engine::SceneObject> respawnCont;               // the revive offer
    engine::Ref<toolkit::UIIncrementableGauge> respawnGauge;    // the countdown
    engine::Ref<UIBestScorePanel> bestScorePanel;               // optional
    toolkit::SFX sfx;
    float showTime = 0.0f;  // real time the offer began
    float duration = 0.0f;  // real seconds of the offer

    void Visit(engine::FieldVisitor& v) override;

    void Show() override;
    void ShowRespawn();
    void Revive();
    void NoThanks();
    void Quit();

    // Whether a revive video has been asked for and not answered yet.
    bool RevivePending() const { return revivePending_; }

protected:
    void OnUpdate() override;

private:
    void ShowRetry();

    bool revivePending_ = false;
};

}  // namespace game

/*
 * Runs the screen of a lost run: it offers a revive against a rewarded video while a countdown
 * runs, then falls back to the retry button. Show fills the panels and hands over to ShowRespawn,
 * which picks the offer or the retry and starts the clock that OnUpdate reads. Refusing the offer
 * or letting it run out both lead to ShowRetry.
 */
#include "game/ui/UIGameOver.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"
#include "game/app/AppController.h"
#include "game/run/CoreController.h"
#include "game/run/CoreDef.h"
#include "game/services/PublisherServices.h"
#include "game/ui/UIBestScorePanel.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/ui/UIIncrementableGauge.h"

namespace game {

void UIGameOver::Visit(engine::FieldVisitor& v) {
    UIMenu::Visit(v);
    engine::Field(v, "levelCounter", levelCounter);
    engine::Field(v, "retryCont", retryCont);
    engine::Field(v, "respawnCont", respawnCont);
    engine::Field(v, "respawnGauge", respawnGauge);
    engine::Field(v, "bestScorePanel", bestScorePanel);
    engine::Field(v, "sfx", sfx);
    engine::Field(v, "showTime", showTime);
    engine::Field(v, "duration", duration);
}

void UIGameOver::Show() {
    UIMenu::Show();
    revivePending_ = false;
    AppController* app = appController.Get();
    // Levels are shown counting from one: a stored player level of 4 reads 5, and without an app
    // the counter shows 1.
    if (toolkit::UIIncrementableCounter* counter = levelCounter.Get())
        counter->Init(app ? app->GetPlayerLevel() + 1 : 1);
    if (UIBestScorePanel* panel = bestScorePanel.Get()) {
        // The lost run's score already counts: a best of 0 is nothing to beat.
        const std::int64_t best = app ? app->GetBestScore() : 0;
        SetPartShown(&panel->Owner(), best > 0);
        panel->ShowScore(best);
    }
    CoreController* core = Core();
    const CoreDef* def = core ? core->GetCoreDef() : nullptr;
    duration = def ? def->maxReviveDuration : 0.0f;
    // Both choices stay hidden until ShowRespawn turns on exactly one of them.
    SetPartShown(retryCont.Get(), false);
    SetPartShown(respawnCont.Get(), false);
    sfx.Play(&GetTransform());
    PublisherServices::Instance().ShowInterstitial();
    ShowRespawn();
}

void UIGameOver::ShowRespawn() {
    // Taken anew on each call, so showing the offer again restarts the full countdown.
    showTime = engine::Time::RealTime();
    CoreController* core = Core();
    const bool offered = core && core->CanRevive() && PublisherServices::Instance().IsRewardedVideoAvailable();
    SetPartShown(respawnCont.Get(), offered);
    SetPartShown(retryCont.Get(), !offered);
    if (toolkit::UIIncrementableGauge* gauge = respawnGauge.Get()) gauge->QuickResetToLevel(0, 1.0f, true);
}

void UIGameOver::OnUpdate() {
    engine::SceneObject* offer = respawnCont.Get();
    if (!offer || !offer->ActiveSelf()) return;
    // Share of the offer still left: 2 seconds into a duration of 5 gives 1 - 2/5 = 0.6. A
    // duration of 0, as when there is no run tuning, gives 0 and moves to the retry on the first
    // update.
    const float f = duration > 0.0f ? 1.0f - (engine::Time::RealTime() - showTime) / duration : 0.0f;
    if (f <= 0.0f) {
        ShowRetry();
        return;
    }
    // The gauge's own motion follows game time, which stands still while the
    // game is paused: the countdown puts the value in place itself.
    if (toolkit::UIIncrementableGauge* gauge = respawnGauge.Get()) gauge->QuickResetToLevel(0, f, false);
}

void UIGameOver::ShowRetry() {
    SetPartShown(respawnCont.Get(), false);
    SetPartShown(retryCont.Get(), true);
}

void UIGameOver::Revive() {
    if (revivePending_) return;
    revivePending_ = true;
    // The answer may come after this screen is gone, so the callback holds a reference it can test
    // instead of a bare this.
    engine::Ref<UIGameOver> self = this;
    PublisherServices::Instance().ShowRewardedVideo("Revive", [self](bool watched) {
        UIGameOver* screen = self.Get();
        if (!screen) return;
        // Cleared before the checks below, so a video that was not watched to the end leaves
        // Revive usable again.
        screen->revivePending_ = false;
        CoreController* core = screen->Core();
        // Only a run still lost comes back, and only once.
        if (!watched || !core || !core->CanRevive() || core->CurrentState() != &core->GS_GAME_OVER) return;
        core->Revive();
    });
}

void UIGameOver::NoThanks() { ShowRetry(); }

void UIGameOver::Quit() {
    if (AppController* app = appController.Get()) app->Quit();
}

}  // namespace game

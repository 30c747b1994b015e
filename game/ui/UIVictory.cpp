/*
 * Runs the victory screen from its showing to the return to the menu. Show clears the flags of the
 * last showing and fills the counters, then ShowContinuesButton reveals the ways on. Both credit
 * paths, CollectAndContinue and MultiplyCurrencies, share credited_ and multiplyPending_, pass
 * through LockCredits and end in LeaveAfterPause. ShowLevelRewardsIfNeeded then hides the screen
 * and chains the optional popups through callbacks until SimpleQuit. Callbacks hold engine::Ref
 * handles and check them before use, since they run after the method that made them has returned.
 */
#include "game/ui/UIVictory.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/app/AppController.h"
#include "game/meta/LevelRewardsController.h"
#include "game/meta/PickupsSkinDef.h"
#include "game/meta/PickupsSkinsController.h"
#include "game/run/ChestRoomController.h"
#include "game/run/CoreController.h"
#include "game/run/ScoreController.h"
#include "game/services/PublisherServices.h"
#include "game/ui/UIAmbiancesProgression.h"
#include "game/ui/UIChestRoomPopup.h"
#include "game/ui/UILevelRewardsPopup.h"
#include "game/ui/UIValueForGaugeMultiply.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace game {

namespace {

// Inactive children are searched too, because Show sets the buttons' state before
// ShowContinuesButton reveals their nodes. The result is null for a null node or one without a
// button, so callers must check it.
engine::Button* ButtonOf(engine::SceneObject* node) {
    return node ? node->GetComponentInChildren<engine::Button>({.includeInactive = true}) : nullptr;
}

}  // namespace

void UIVictory::Visit(engine::FieldVisitor& v) {
    UIMenu::Visit(v);
    engine::Field(v, "multCurrency", multCurrency);
    engine::Field(v, "scoreCounter", scoreCounter);
    engine::Field(v, "levelCounter", levelCounter);
    engine::Field(v, "best", best);
    engine::Field(v, "continueCoins", continueCoins);
    engine::Field(v, "continueNoCoins", continueNoCoins);
    engine::Field(v, "currencyMultiplierGaugeButton", currencyMultiplierGaugeButton);
    engine::Field(v, "collectDuration", collectDuration);
    engine::Field(v, "sfx", sfx);
    engine::Field(v, "chestRoom", chestRoom);
    engine::Field(v, "levelRewards", levelRewards);
    engine::Field(v, "ambianceProgression", ambianceProgression);
}

// Without a run or a score controller the score is 0, which makes ShowContinuesButton choose the
// continue button for no coins.
std::int64_t UIVictory::RunScore() const {
    CoreController* core = Core();
    return core && core->scoreController ? core->scoreController->Score : 0;
}

void UIVictory::OnSetup() {
    if (UIAmbiancesProgression* strip = ambianceProgression.Get()) strip->Setup(appController.Get());
    UIValueForGaugeMultiply* gauge = currencyMultiplierGaugeButton.Get();
    // subscribed_ keeps a repeated setup from adding a second handler. It stays false while no
    // gauge is set, so a later setup can still subscribe.
    if (!gauge || subscribed_) return;
    subscribed_ = true;
    gauge->OnStop.Add(this, [this](UIValueForGaugeMultiply& stopped) { MultiplyCurrencies(stopped); });
}

void UIVictory::Show() {
    UIMenu::Show();
    // The same screen object serves several showings, so the flags of the last one must be cleared
    // or both credit paths would return at once.
    credited_ = false;
    multiplyPending_ = false;
    SetContinueInteractable(true);

    const std::int64_t score = RunScore();
    if (toolkit::UIIncrementableCounter* counter = scoreCounter.Get()) {
        // Starting from 0 before the target is set is what makes the counter run up to the score.
        counter->Init(0);
        counter->SetTargetValue(score);
    }
    // What ShowContinuesButton reveals starts hidden, so nothing from an earlier showing stays
    // visible until it runs.
    if (multCurrency) SetPartShown(&multCurrency->Owner(), false);
    if (currencyMultiplierGaugeButton) SetPartShown(&currencyMultiplierGaugeButton->Owner(), false);
    SetPartShown(continueCoins.Get(), false);
    SetPartShown(continueNoCoins.Get(), false);

    AppController* app = appController.Get();
    // The level just cleared: the player level has already moved on.
    if (toolkit::UIIncrementableCounter* counter = levelCounter.Get()) counter->Init(app ? app->GetPlayerLevel() : 0);
    // The best score already counts this run.
    if (app) SetPartShown(best.Get(), score >= app->GetBestScore());

    if (UIAmbiancesProgression* strip = ambianceProgression.Get()) strip->Refresh();

    PublisherServices::Instance().ShowInterstitial();
    ShowContinuesButton();
}

void UIVictory::ShowContinuesButton() {
    CoreController* core = Core();
    // Falls back to 1, the multiplier that changes nothing. The counter is shown only above that:
    // 3 is shown and counts from 0 to 3, 1 stays hidden.
    const int mult = core && core->scoreController ? core->scoreController->multCurrency : 1;
    if (toolkit::UIIncrementableCounter* counter = multCurrency.Get()) {
        SetPartShown(&counter->Owner(), mult > 1);
        counter->Init(0);
        counter->SetTargetValue(mult);
    }
    const std::int64_t score = RunScore();
    if (UIValueForGaugeMultiply* gauge = currencyMultiplierGaugeButton.Get()) {
        SetPartShown(&gauge->Owner(), true);
        // The gauge needs the score before it starts, because MultiplyCurrencies later credits the
        // value read from the gauge itself.
        gauge->Setup(score);
        gauge->StartGauge();
    }
    // The two tests are exact opposites, so one continue node is shown and the other hidden: a
    // score of 25 shows continueCoins, 0 shows continueNoCoins.
    SetPartShown(continueCoins.Get(), score > 0);
    SetPartShown(continueNoCoins.Get(), score <= 0);  // always a way on
    sfx.Play(&GetTransform());
}

void UIVictory::SetContinueInteractable(bool interactable) {
    for (engine::SceneObject* node : {continueCoins.Get(), continueNoCoins.Get()})
        if (engine::Button* button = ButtonOf(node)) button->interactable = interactable;
}

// Both credit paths call this before winning the currencies. The flag turns away later calls in
// code, and the disabled buttons turn away taps.
void UIVictory::LockCredits() {
    credited_ = true;
    SetContinueInteractable(false);
    if (UIValueForGaugeMultiply* gauge = currencyMultiplierGaugeButton.Get())
        if (engine::Button* button = gauge->button.Get()) button->interactable = false;
}

void UIVictory::CollectAndContinue() {
    // Refuses a second tap after a credit, and a collect while a video's answer is still awaited.
    if (credited_ || multiplyPending_) return;
    LockCredits();
    if (CoreController* core = Core()) core->WinCurrencies();
    StartRoutine(LeaveAfterPause());
}

// Called when the gauge stops. It credits nothing itself: the credit waits for the video's answer,
// and multiplyPending_ blocks both paths until then.
void UIVictory::MultiplyCurrencies(UIValueForGaugeMultiply& gauge) {
    if (credited_ || multiplyPending_) return;
    multiplyPending_ = true;
    // While the video plays the only way on is the video's answer.
    SetContinueInteractable(false);
    // The screen or the gauge may be gone when the answer comes, so the callback captures handles
    // and looks them up again.
    engine::Ref<UIVictory> self = this;
    engine::Ref<UIValueForGaugeMultiply> stopped = &gauge;
    PublisherServices::Instance().ShowRewardedVideo("multiplyCoins", [self, stopped](bool watched) {
        UIVictory* victory = self.Get();
        if (!victory) return;
        victory->multiplyPending_ = false;
        // Show clears multiplyPending_, so coins may already be credited when a late answer
        // arrives; a second credit is dropped here.
        if (victory->credited_) return;
        if (!watched) {
            // Nothing is multiplied; the stopped gauge stays stopped and collect is the way on.
            victory->SetContinueInteractable(true);
            return;
        }
        victory->LockCredits();
        // A gauge that no longer exists counts as 0, and the screen still moves on.
        const std::int64_t value = stopped ? stopped->GetCurrentValue() : 0;
        if (CoreController* core = victory->Core()) core->WinCurrenciesRaw(ScoreController::ClampToCount(value));
        victory->StartRoutine(victory->LeaveAfterPause());
    });
}

engine::Routine UIVictory::LeaveAfterPause() {
    // Waits in real time, so a slowed or paused game clock does not stretch the pause.
    co_await engine::WaitRealSeconds(collectDuration);
    ShowLevelRewardsIfNeeded();
}

void UIVictory::ShowLevelRewardsIfNeeded() {
    CoreController* core = Core();
    // Decided once, before the popup opens, and captured by value so that the popup's callback
    // follows the same decision.
    const bool chest = core && core->chestRoomController && core->chestRoomController->ShouldDisplayChestRoom();
    AppController* app = appController.Get();
    UILevelRewardsPopup* popup = levelRewards.Get();
    LevelRewardData next;
    // Filled only when both the controller and the popup exist. The popup->Show call below relies
    // on this: without a popup, next stays empty and the early return is taken.
    if (app && popup) next = app->GetPickupLevelRewardsController().GetNextUnlock();
    Hide();
    if (!next.levelLockedElem) {
        if (chest)
            ShowChestRoom();
        else
            SimpleQuit();
        return;
    }
    engine::Ref<UIVictory> self = this;
    engine::Ref<AppController> appRef = app;
    popup->Show(
        [self, chest] {
            UIVictory* victory = self.Get();
            if (!victory) return;
            if (chest)
                victory->ShowChestRoom();
            else
                victory->SimpleQuit();
        },
        std::move(next),
        [appRef](const LevelRewardData& data) {
            AppController* a = appRef.Get();
            return a && a->GetPickupLevelRewardsController().TryApplyUnlock(data);
        },
        [appRef](const std::shared_ptr<CustomizableDef>& item) {
            AppController* a = appRef.Get();
            // An item that is not a pickup skin gives a null cast and is left unequipped.
            auto skin = std::dynamic_pointer_cast<PickupsSkinDef>(item);
            if (a && skin) a->GetPickupsSkinsController().SetCurrentValue(skin);
        });
}

void UIVictory::ShowChestRoom() {
    UIChestRoomPopup* room = chestRoom.Get();
    // Without a popup the chain must still end, so it goes straight to SimpleQuit.
    if (!room) {
        SimpleQuit();
        return;
    }
    engine::Ref<UIVictory> self = this;
    room->Show([self] {
        if (UIVictory* victory = self.Get()) victory->SimpleQuit();
    });
}

void UIVictory::SimpleQuit() {
    if (AppController* app = appController.Get()) app->Quit();
}

}  // namespace game

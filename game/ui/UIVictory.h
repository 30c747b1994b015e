#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/UIMenu.h"
#include "toolkit/audio/SFX.h"

namespace engine {
class SceneObject;
}
namespace toolkit {
class UIIncrementableCounter;
}

namespace game {

class CoreController;
class UIAmbiancesProgression;
class UIChestRoomPopup;
class UILevelRewardsPopup;
class UIValueForGaugeMultiply;

// The victory screen: counts up the run's coins and offers two ways on,
// collect them as they are, or stop the multiplier gauge and watch a rewarded
// video for the coins times the multiplier it stopped on. The coins are
// credited once, whichever way comes first; then, after a short pause in real
// time, the screen hands over to what follows the level.
//
// Next comes the level-rewards popup when an item unlocks by level ahead of
// the player (leaving it equips or keeps that pickup skin), then the chest
// room when the player holds enough keys, then the main menu.
//
// The screen may hold the ambiance progression strip: it is rebuilt at each
// showing, on the level just cleared, and its own animation moves it on.
// Wireable: CollectAndContinue (both continue buttons), ShowContinuesButton,
// ShowLevelRewardsIfNeeded, ShowChestRoom, Quit, SimpleQuit.
class UIVictory : public UIMenu {
public:
    engine::Ref<toolkit::UIIncrementableCounter> multCurrency;  // the finish multiplier
    engine::Ref<toolkit::UIIncrementableCounter> scoreCounter;  // optional: the coins earned
    engine::Ref<toolkit::UIIncrementableCounter> levelCounter;  // optional: the level cleared
    engine::Ref<engine::SceneObject> best;                      // optional: the new-best badge
    engine::Ref<engine::SceneObject> continueCoins;             // continue when coins were earned
    engine::Ref<engine::SceneObject> continueNoCoins;           // continue when none were
    engine::Ref<UIValueForGaugeMultiply> currencyMultiplierGaugeButton;
    float collectDuration = 0.4f;  // real seconds between the credit and leaving
    toolkit::SFX sfx;              // when the buttons appear
    engine::Ref<UIChestRoomPopup> chestRoom;  // optional: without it the chest room is skipped
    engine::Ref<UILevelRewardsPopup> levelRewards;  // optional: without it that step is skipped
    engine::Ref<UIAmbiancesProgression> ambianceProgression;  // optional

    void Visit(engine::FieldVisitor& v) override;

    void OnSetup() override;
    void Show() override;
    void ShowContinuesButton();
    void CollectAndContinue();
    void MultiplyCurrencies(UIValueForGaugeMultiply& gauge);
    void Quit() { ShowLevelRewardsIfNeeded(); }
    void SimpleQuit();
    void ShowLevelRewardsIfNeeded();
    void ShowChestRoom();

    // Whether this showing already credited its coins.
    bool Credited() const { return credited_; }
    // Whether a multiplier video is being watched.
    bool MultiplyPending() const { return multiplyPending_; }

private:
    std::int64_t RunScore() const;
    void SetContinueInteractable(bool interactable);
    // The first credit closes every other way to a credit.
    void LockCredits();
    engine::Routine LeaveAfterPause();

    bool credited_ = false;
    bool multiplyPending_ = false;
    bool subscribed_ = false;
};

}  // namespace game

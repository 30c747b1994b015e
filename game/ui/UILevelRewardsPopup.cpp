/*
 * Runs one showing of the level reward popup, from filling the gauges to handing over to the next
 * screen. Show stores the reward data with the opener's functions and resets the state of the
 * showing. Both ways out try the unlock first and then go through HideWithCallback, which lets the
 * opener continue. The closing_ flag ties them together: once it is set, further presses do
 * nothing until the next Show.
 */
#include "game/ui/UILevelRewardsPopup.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Paths.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/meta/CustomizableDef.h"
#include "game/services/PublisherServices.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/ui/UIIncrementableGauge.h"

namespace game {

namespace {

// A ratio as a whole percentage, the fraction dropped.
std::int64_t Percent(float ratio) { return static_cast<std::int64_t>(ratio * 100.0f); }

// Whether a sprite's picture is among the assets (a thumbnail not rendered
// yet would draw as a blank square).
bool SpriteExists(const std::string& sprite) {
    return !engine::Paths::ImageFile(engine::AssetDatabase::Default().Root(), sprite).empty();
}

// Jumps to the starting ratio first, so the run to the target begins there and not where an
// earlier showing ended.
void RunGauge(toolkit::UIIncrementableGauge* gauge, float from, float to) {
    if (!gauge) return;
    gauge->QuickResetToLevel(0, from, true);
    gauge->SetTargetValue(to, 0);
}

}  // namespace

void UILevelRewardsPopup::Visit(engine::FieldVisitor& v) {
    UIMenu::Visit(v);
    engine::Field(v, "unlockGauge", unlockGauge);
    engine::Field(v, "gaugeImage", gaugeImage);
    engine::Field(v, "unlockCounter", unlockCounter);
    engine::Field(v, "equipButton", equipButton);
    engine::Field(v, "teaserImage", teaserImage);
    engine::Field(v, "backgroundTeaserImage", backgroundTeaserImage);
    engine::Field(v, "itemName", itemName);
    engine::Field(v, "itemNameKeyPrefix", itemNameKeyPrefix);
}

// A locked element that is missing or of another type fails the cast and gives an empty name,
// which Show treats as having no thumbnail.
std::string UILevelRewardsPopup::ItemThumbnail() const {
    auto item = std::dynamic_pointer_cast<CustomizableDef>(currentRewardData.levelLockedElem);
    return item ? item->thumbnail : std::string();
}

void UILevelRewardsPopup::Show(std::function<void()> onClose, LevelRewardData rewardsData,
                               TryApplyUnlockFunc tryApplyUnlockFunc, ApplyActionFunc applyAction) {
    UIMenu::Show();
    callback = std::move(onClose);
    currentRewardData = std::move(rewardsData);
    TryApplyUnlock = std::move(tryApplyUnlockFunc);
    ApplyAction = std::move(applyAction);
    closing_ = false;
    SetBlocksTaps(true);

    const float from = currentRewardData.previousUnlockRatio;
    const float to = currentRewardData.unlockRatio;
    RunGauge(unlockGauge.Get(), from, to);
    RunGauge(gaugeImage.Get(), from, to);
    if (toolkit::UIIncrementableCounter* counter = unlockCounter.Get()) {
        // The dropped fraction matters near the end: a ratio of 0.999 reads 99, so the counter
        // does not claim 100 while Full() is still false.
        counter->Init(Percent(from));
        counter->SetTargetValue(Percent(to));
    }

    const bool full = Full();
    SetPartShown(equipButton.Get(), full);
    // Written for false too, so a popup shown again does not keep the win state of an earlier full
    // gauge.
    if (GetAnimParameter(kWinParameter)) animator->SetBool(kWinParameter, full);

    auto item = std::dynamic_pointer_cast<CustomizableDef>(currentRewardData.levelLockedElem);
    if (toolkit::TextWrapper* name = itemName.Get()) name->SetText(item ? Localized(itemNameKeyPrefix + item->Id()) : "");

    // Without a thumbnail, or before its picture is made, the template's own picture shows.
    if (!standInsTaken_) {
        // Taken once, before the first overwrite below; on a later showing the images may already
        // hold the previous item's thumbnail.
        standInsTaken_ = true;
        if (teaserImage) teaserStandIn_ = teaserImage->sprite;
        if (backgroundTeaserImage) backgroundStandIn_ = backgroundTeaserImage->sprite;
    }
    const std::string thumb = ItemThumbnail();
    const bool usable = !thumb.empty() && SpriteExists(thumb);
    if (engine::Image* image = teaserImage.Get()) image->sprite = usable ? thumb : teaserStandIn_;
    if (engine::Image* image = backgroundTeaserImage.Get()) image->sprite = usable ? thumb : backgroundStandIn_;
}

void UILevelRewardsPopup::Continue() {
    if (closing_) return;
    // The result is not needed here, as nothing gets equipped. The unlock comes before closing, so
    // whatever the callback opens runs after it.
    if (TryApplyUnlock) TryApplyUnlock(currentRewardData);
    HideWithCallback();
    PublisherServices::Instance().ShowInterstitial();
}

// Equipping depends on the unlock reporting success, but the popup closes either way.
void UILevelRewardsPopup::EquipAndContinue() {
    if (closing_) return;
    // An item already owned, or not reached yet, is not equipped from here.
    if (TryApplyUnlock && TryApplyUnlock(currentRewardData)) {
        auto item = std::dynamic_pointer_cast<CustomizableDef>(currentRewardData.levelLockedElem);
        if (item && ApplyAction) ApplyAction(item);
    }
    HideWithCallback();
}

void UILevelRewardsPopup::HideWithCallback() {
    if (closing_) return;
    // Set before the callback runs, so a callback that leads back here returns at the top and is
    // not run a second time.
    closing_ = true;
    // While it fades out, the screen that follows takes the taps.
    SetBlocksTaps(false);
    // The callback may open the next screen: it runs first, then this one leaves.
    if (callback) callback();
    Hide();
}

void UILevelRewardsPopup::SetBlocksTaps(bool blocks) {
    if (auto* group = Owner().GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = blocks;
}

// While the popup is still shown but already closing, Continue does nothing, yet the key press is
// still reported as handled.
bool UILevelRewardsPopup::OnBack() {
    if (!IsShown()) return false;
    Continue();
    return true;
}

}  // namespace game

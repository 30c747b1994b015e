#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/meta/LevelRewardsController.h"
#include "game/ui/UIMenu.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine
namespace toolkit {
class TextWrapper;
class UIIncrementableCounter;
class UIIncrementableGauge;
}  // namespace toolkit

namespace game {

class CustomizableDef;

// The popup after a won level that shows the way to the next item that
// unlocks by level: its thumbnail, a gauge and a percentage that run from
// where the player stood one level ago to where they stand now. Once the
// gauge is full the item is the player's when they leave, and a button
// equips it at once; the popup's animator then plays its "Win" celebration.
//
// The opener gives what unlocking and equipping mean; closing runs its
// callback exactly once per showing (a second press while it leaves does
// nothing), and from then on taps go through to the screen that follows.
// The back key continues.
// Wireable: Continue, EquipAndContinue, HideWithCallback.
class UILevelRewardsPopup : public UIMenu {
public:
    using TryApplyUnlockFunc = std::function<bool(const LevelRewardData&)>;
    using ApplyActionFunc = std::function<void(const std::shared_ptr<CustomizableDef>&)>;

    engine::Ref<toolkit::UIIncrementableGauge> unlockGauge;
    engine::Ref<toolkit::UIIncrementableGauge> gaugeImage;  // optional: a second fill driven alike
    engine::Ref<toolkit::UIIncrementableCounter> unlockCounter;  // percent
    engine::Ref<engine::SceneObject> equipButton;
    engine::Ref<engine::Image> teaserImage;
    engine::Ref<engine::Image> backgroundTeaserImage;  // optional: the glow behind the item
    engine::Ref<toolkit::TextWrapper> itemName;         // optional: the item's name
    std::string itemNameKeyPrefix = "vehicle_";         // its locale key is this and the item's id

    LevelRewardData currentRewardData;
    std::function<void()> callback;
    TryApplyUnlockFunc TryApplyUnlock;
    ApplyActionFunc ApplyAction;

    void Visit(engine::FieldVisitor& v) override;

    using UIMenu::Show;
    void Show(std::function<void()> onClose, LevelRewardData rewardsData, TryApplyUnlockFunc tryApplyUnlockFunc,
              ApplyActionFunc applyAction);
    // Unlocks the item when its level is reached, closes, then an interstitial.
    void Continue();
    // Unlocks and equips the item, then closes; no interstitial.
    void EquipAndContinue();
    void HideWithCallback();
    bool OnBack() override;

    // Whether this showing's gauge is full.
    bool Full() const { return currentRewardData.unlockRatio >= 1.0f; }

    static constexpr const char* kWinParameter = "Win";

private:
    // The thumbnail of the shown item; "" when it has none.
    std::string ItemThumbnail() const;
    void SetBlocksTaps(bool blocks);

    bool closing_ = false;  // this showing's callback has run
    bool standInsTaken_ = false;
    std::string teaserStandIn_, backgroundStandIn_;  // the template's pictures
};

}  // namespace game

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/UIMenu.h"

namespace engine {
class Image;
class SceneObject;
class Transform;
}  // namespace engine
namespace toolkit {
class TextWrapper;
}

namespace game {

class ChestRoomController;
class PlayerSkinDef;
class UIChest;
class UIConfirmPopup;

// The chest room: a grid of closed chests, each tap on one spending a key
// and revealing coins (they fly to the coin counter) or the teased best
// reward, a player skin. When the keys run out, one rewarded video per visit
// gives more; the visit ends only with every key spent, by the leave button.
// The key is paid before the chest gives anything, and chest taps wait while
// the new-skin popup is coming or shown.
// Wireable: MoreAttemptsButtonClicked, HideWithIsOrCallback.
class UIChestRoomPopup : public UIMenu {
public:
    engine::Ref<UIChest> chestPrefab;
    engine::Ref<engine::Transform> chestContainer;  // a grid layout
    engine::Ref<engine::SceneObject> finalButtons;
    engine::Ref<engine::SceneObject> moreUnlocksButton;
    engine::Ref<toolkit::TextWrapper> moreUnlocksText;
    engine::Ref<toolkit::TextWrapper> hintAttemptsText;
    engine::Ref<engine::SceneObject> hintAttemptsContainer;
    engine::Ref<engine::SceneObject> bestRewardTeaserContainer;
    engine::Ref<engine::Image> bestRewardThumbnail;
    engine::Ref<UIConfirmPopup> newSkinPopup;
    engine::Ref<engine::Image> newSkinThumbnail;
    float delayPopupDuration = 0.4f;  // real seconds between the skin chest and its popup

    void Visit(engine::FieldVisitor& v) override;

    using UIMenu::Show;
    // Opens a visit; `callback` runs when the player leaves (none: an interstitial).
    void Show(std::function<void()> callback);
    void DidUpdateAttempts(bool first);
    void OnChooseChest(UIChest& chest);
    void OpenPopupNewSkin(const std::shared_ptr<PlayerSkinDef>& skin);
    void EquipSkin(const std::shared_ptr<PlayerSkinDef>& skin);
    void MoreAttemptsButtonClicked();
    void HideWithIsOrCallback();
    // The back key leaves only when leaving is offered.
    bool OnBack() override;

    int AttemptsLeft() const { return attemptsLeft_; }
    bool RewardedAdUsed() const { return rewardedAdUsed_; }
    const std::vector<engine::Ref<UIChest>>& Slots() const { return slots_; }
    const std::shared_ptr<PlayerSkinDef>& BestReward() const { return bestReward_; }

private:
    ChestRoomController* Rules() const;
    // Player skins of the common rarity not owned yet, in list order.
    std::vector<std::shared_ptr<PlayerSkinDef>> BestRewardPool();
    void SetChestsCanOpen(bool canOpen);
    engine::Routine DelayedNewSkinPopup();

    std::function<void()> callback_;
    int attemptsLeft_ = 0;
    bool rewardedAdUsed_ = false;
    bool videoPending_ = false;
    bool skinPopupComing_ = false;  // chest taps wait for the new-skin popup to close
    std::vector<engine::Ref<UIChest>> slots_;
    std::shared_ptr<PlayerSkinDef> bestReward_;
};

}  // namespace game

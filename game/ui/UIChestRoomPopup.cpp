/*
 * Runs one visit to the chest room. Show picks the teased skin, reads the key count and builds the
 * chests; a tap reaches OnChooseChest, which spends a key, gives the reward and updates the
 * buttons, at once or, after a won skin, when its popup resumes the visit. attemptsLeft_ is the
 * visit's own count of keys: at zero the final buttons appear, to leave or to watch a video for
 * more. skinPopupComing_ and videoPending_ hold taps back while a popup or video is awaited.
 */
#include "game/ui/UIChestRoomPopup.h"

#include <string>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "game/app/AppController.h"
#include "game/app/SavedData.h"
#include "game/meta/ChestRoomDef.h"
#include "game/meta/CurrencyReward.h"
#include "game/meta/PlayerSkinController.h"
#include "game/meta/PlayerSkinDef.h"
#include "game/run/ChestRoomController.h"
#include "game/run/CoreController.h"
#include "game/services/PublisherServices.h"
#include "game/ui/UIChest.h"
#include "game/ui/UIConfirmPopup.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/TextWrapper.h"

namespace game {

namespace {

void SetText(const engine::Ref<toolkit::TextWrapper>& text, const std::string& value) {
    if (toolkit::TextWrapper* t = text.Get()) t->SetText(value);
}

}  // namespace

void UIChestRoomPopup::Visit(engine::FieldVisitor& v) {
    UIMenu::Visit(v);
    engine::Field(v, "chestPrefab", chestPrefab);
    engine::Field(v, "chestContainer", chestContainer);
    engine::Field(v, "finalButtons", finalButtons);
    engine::Field(v, "moreUnlocksButton", moreUnlocksButton);
    engine::Field(v, "moreUnlocksText", moreUnlocksText);
    engine::Field(v, "hintAttemptsText", hintAttemptsText);
    engine::Field(v, "hintAttemptsContainer", hintAttemptsContainer);
    engine::Field(v, "bestRewardTeaserContainer", bestRewardTeaserContainer);
    engine::Field(v, "bestRewardThumbnail", bestRewardThumbnail);
    engine::Field(v, "newSkinPopup", newSkinPopup);
    engine::Field(v, "newSkinThumbnail", newSkinThumbnail);
    engine::Field(v, "delayPopupDuration", delayPopupDuration);
}

ChestRoomController* UIChestRoomPopup::Rules() const {
    CoreController* core = Core();
    return core ? core->chestRoomController.Get() : nullptr;
}

std::vector<std::shared_ptr<PlayerSkinDef>> UIChestRoomPopup::BestRewardPool() {
    AppController* app = appController.Get();
    return app ? app->GetGachaPool(PlayerSkinRarity::COMMON) : std::vector<std::shared_ptr<PlayerSkinDef>>{};
}

void UIChestRoomPopup::Show(std::function<void()> callback) {
    UIMenu::Show();
    AppController* app = appController.Get();
    ChestRoomController* rules = Rules();
    if (!app || !rules || !rules->def) {
        engine::Log::Error("The chest room has no application or chest room controller: the visit is skipped", this);
        // Stored first because HideWithIsOrCallback calls what this field holds; the caller's flow
        // goes on even though the visit is skipped.
        callback_ = std::move(callback);
        HideWithIsOrCallback();
        return;
    }
    bestReward_ = nullptr;
    skinPopupComing_ = false;
    videoPending_ = false;
    SetPartShown(bestRewardTeaserContainer.Get(), false);

    SavedData& data = app->Data();
    // A negative saved level becomes 0, then each visit adds one: -1, 0, 1, 2. The teaser and the
    // rewards both depend on it.
    data.chestRoomLevel = data.chestRoomLevel < 0 ? 0 : data.chestRoomLevel + 1;
    app->SaveData();

    const auto pool = BestRewardPool();
    if (!pool.empty()) {
        // Goes round the pool visit by visit: level 7 with 3 skins left gives index 1. The level
        // is never negative here, so the cast keeps its value.
        bestReward_ = pool[static_cast<std::size_t>(data.chestRoomLevel) % pool.size()];
        SetPartShown(bestRewardTeaserContainer.Get(), true);
    }

    rewardedAdUsed_ = false;
    callback_ = std::move(callback);
    attemptsLeft_ = app->GetChestRoomKeyCount();
    SetPartShown(finalButtons.Get(), false);
    SetPartShown(moreUnlocksButton.Get(), true);

    slots_.clear();
    engine::Transform* cont = chestContainer.Get();
    if (cont) {
        // The old chests leave at once: the grid must not place them this frame.
        const std::vector<engine::Transform*> old = cont->Children();
        // Walks a copy of the child list, so destroying children cannot disturb the loop.
        for (engine::Transform* child : old) {
            child->Owner().SetActive(false);
            engine::Destroy(&child->Owner());
        }
    }
    UIChest* prefab = chestPrefab.Get();
    if (cont && prefab) {
        for (int i = 0; i < rules->def->numberOfChests; ++i) {
            UIChest* chest = GetScene().Instantiate(*prefab, cont);
            if (!chest) continue;
            chest->Owner().SetName("Chest" + std::to_string(i + 1));
            chest->Init([this](UIChest& touched) { OnChooseChest(touched); });
            slots_.emplace_back(chest);
        }
        if (auto* grid = cont->Owner().GetComponent<engine::GridLayout>()) grid->ApplyLayout();
    }
    DidUpdateAttempts(true);
}

void UIChestRoomPopup::DidUpdateAttempts(bool first) {
    ChestRoomController* rules = Rules();
    if (attemptsLeft_ <= 0) {
        SetPartShown(hintAttemptsContainer.Get(), false);
        SetPartShown(finalButtons.Get(), true);
        const int gained = rules && rules->def ? rules->def->gainedAttemptsOnRewardedAd : 0;
        SetText(moreUnlocksText, Localized("chest_room_more_unlocks", {std::to_string(gained)}));
        // Chests are closed here but not reopened in the other branch; after a video,
        // MoreAttemptsButtonClicked does that itself.
        SetChestsCanOpen(false);
    } else {
        SetPartShown(hintAttemptsContainer.Get(), true);
        SetPartShown(finalButtons.Get(), false);
        SetText(hintAttemptsText, Localized("chest_room_choose_cards", {std::to_string(attemptsLeft_)}));
    }
    // One video per visit: its button goes once its keys are spent too.
    if (!first && attemptsLeft_ <= 0 && rewardedAdUsed_) SetPartShown(moreUnlocksButton.Get(), false);
}

void UIChestRoomPopup::SetChestsCanOpen(bool canOpen) {
    for (const auto& slot : slots_)
        if (UIChest* chest = slot.Get()) chest->CanOpen(canOpen);
}

void UIChestRoomPopup::OnChooseChest(UIChest& chest) {
    // After a won skin with keys left, the other chests' buttons still take taps, so the flags
    // have to be checked here too.
    if (chest.IsRevealed || attemptsLeft_ <= 0 || skinPopupComing_ || videoPending_) return;
    AppController* app = appController.Get();
    ChestRoomController* rules = Rules();
    if (!app || !rules) return;

    // Whether this chest may give the teased skin: after a first skin, as the
    // draw says; before it, only the visit's last key does, and surely.
    const bool lastKey = attemptsLeft_ == 1;
    const bool firstOpen = app->Data().firstOpen;
    // With firstOpen set and 3 keys, the first two chests cannot give the skin and the third must.
    // With it cleared, any chest may, if the drawn reward says so.
    const bool allowBest = bestReward_ && (!firstOpen || lastKey);
    const bool forceBest = firstOpen && allowBest;

    // The key first: a chest gives nothing unless it was paid for.
    --attemptsLeft_;
    // The payment was refused although the visit counted a key: the count drops to zero, which
    // brings up the final buttons, and the chest stays closed.
    if (!app->PayChestRoomKey(1)) {
        attemptsLeft_ = 0;
        DidUpdateAttempts(false);
        return;
    }

    ChestRoomController::Reward reward = rules->GetReward(app->random, app->Data().chestRoomLevel, rewardedAdUsed_);
    if (!allowBest) reward.hasBestReward = false;
    std::shared_ptr<PlayerSkinDef> skin;
    if (forceBest || (allowBest && reward.hasBestReward)) {
        reward.hasBestReward = true;
        skin = std::exchange(bestReward_, nullptr);  // given now: no later chest of the visit gives one
        // Unlocked now and not when the popup opens, so the prize does not depend on the delayed
        // routine getting that far.
        app->GetPlayerSkinController().SetUnlocked(skin);
        chest.RevealSprite("");
    } else {
        // May be null, as when a best reward was drawn but not allowed; the chest then shows 0
        // with its default thumbnail.
        const CurrencyReward* coins = reward.currencyReward.get();
        const int amount = coins ? coins->currencies : 0;
        app->WinCurrencies(amount);
        rules->onWinCurrencies.Invoke(amount, &chest.GetTransform(), false);
        chest.Reveal(amount, coins ? coins->thumbnail : std::string());
    }
    // After a won skin DidUpdateAttempts waits for the popup, so the hint is hidden here or it
    // would still ask for a choice with no keys left.
    if (attemptsLeft_ <= 0) SetPartShown(hintAttemptsContainer.Get(), false);

    if (skin) {
        // Set before the delay starts, so that neither a tap nor the back key gets in before the
        // popup.
        skinPopupComing_ = true;
        SetPartShown(bestRewardTeaserContainer.Get(), false);
        // The popup and skin are passed as parameters, not captured: a coroutine keeps its
        // parameters in its own frame, while captures would die with this temporary lambda at the
        // first wait.
        StartRoutine([](UIChestRoomPopup* self, std::shared_ptr<PlayerSkinDef> won) -> engine::Routine {
            co_await engine::WaitRealSeconds(self->delayPopupDuration);
            self->OpenPopupNewSkin(won);
        }(this, skin));
        return;
    }
    DidUpdateAttempts(false);
}

void UIChestRoomPopup::OpenPopupNewSkin(const std::shared_ptr<PlayerSkinDef>& skin) {
    AppController* app = appController.Get();
    if (!app) return;
    SavedData& data = app->Data();
    // Read before the flag is cleared, as it chooses between the two popups below.
    const bool wasFirst = data.firstOpen;
    data.firstOpen = false;
    app->SaveData();

    // The popup's callbacks run later and look the room up through this reference, doing nothing
    // if it is gone.
    engine::Ref<UIChestRoomPopup> self = this;
    auto resume = [self] {
        if (UIChestRoomPopup* room = self.Get()) {
            room->skinPopupComing_ = false;
            room->DidUpdateAttempts(false);
        }
    };
    UIConfirmPopup* popup = newSkinPopup.Get();
    if (!popup) {
        resume();
        return;
    }
    if (wasFirst) {
        // The first skin ever: the menu opens the shop next time it shows.
        data.autoOpenShop = true;
        app->SaveData();
        popup->SetTextConfirmButton(Localized("go_to_shop"));
        // Only the way to the shop is offered; the back key resumes the visit.
        popup->Show([self] {
            // Leaves without resuming the visit; skinPopupComing_ stays set until the next Show
            // clears it.
            if (UIChestRoomPopup* room = self.Get()) room->HideWithIsOrCallback();
        }, resume);
        popup->ActiveCancelButton(false);
    } else {
        popup->SetTextConfirmButton(Localized("use_now"));
        // Confirming and dismissing both resume the visit, but only confirming equips the skin. It
        // is already unlocked either way.
        popup->Show([self, skin, resume] {
            if (UIChestRoomPopup* room = self.Get()) room->EquipSkin(skin);
            resume();
        }, resume);
    }
}

void UIChestRoomPopup::EquipSkin(const std::shared_ptr<PlayerSkinDef>& skin) {
    AppController* app = appController.Get();
    if (skin && app) app->GetPlayerSkinController().SetCurrentValue(skin);
}

void UIChestRoomPopup::MoreAttemptsButtonClicked() {
    if (videoPending_ || rewardedAdUsed_ || attemptsLeft_ > 0) return;
    // With these hidden, OnBack does not leave either while the video is awaited.
    SetPartShown(finalButtons.Get(), false);
    videoPending_ = true;
    engine::Ref<UIChestRoomPopup> self = this;
    PublisherServices::Instance().ShowRewardedVideo("", [self](bool watched) {
        UIChestRoomPopup* room = self.Get();
        if (!room) return;
        room->videoPending_ = false;
        AppController* app = room->appController.Get();
        ChestRoomController* rules = room->Rules();
        // rewardedAdUsed_ is still false here, so after an unfinished video the player may try
        // again.
        if (!watched || !app || !rules || !rules->def) {
            SetPartShown(room->finalButtons.Get(), true);
            return;
        }
        const int gained = rules->def->gainedAttemptsOnRewardedAd;
        // The visit's count and the application's keys grow by the same amount, since
        // OnChooseChest has to pay one key for each attempt.
        room->attemptsLeft_ += gained;
        app->GainChestRoomKey(gained, room->moreUnlocksButton ? &room->moreUnlocksButton->GetTransform() : nullptr);
        room->DidUpdateAttempts(false);
        // From now on GetReward is told of the video, and DidUpdateAttempts removes its button
        // when the keys run out again.
        room->rewardedAdUsed_ = true;
        room->SetChestsCanOpen(true);
    });
}

void UIChestRoomPopup::HideWithIsOrCallback() {
    if (videoPending_) return;
    // Emptied before the call, so a callback runs once at most and may itself open a new visit
    // with its own callback.
    std::function<void()> call = std::exchange(callback_, nullptr);
    Hide();
    if (call)
        call();
    else
        PublisherServices::Instance().ShowInterstitial();
}

bool UIChestRoomPopup::OnBack() {
    if (!IsShown()) return false;
    // The back key leaves only when the final buttons are up; otherwise the press is used up with
    // no effect, so keys in hand are not abandoned by accident.
    if (finalButtons && finalButtons->ActiveSelf() && !skinPopupComing_) HideWithIsOrCallback();
    return true;
}

}  // namespace game

/*
 * Keeps the house screen in step with the house controller's current room. The screen stores no
 * copy of the selection: OnRoomChanged reads it afresh and sets every part from it, on each
 * showing and whenever the controller reports a changed or upgraded room. The button handlers pass
 * their request to the room or the controller. While a rewarded video is open, one shared flag
 * holds back the upgrade, back and close handlers.
 */
#include "game/ui/UIHouse.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "game/app/AppController.h"
#include "game/meta/HouseBuildingController.h"
#include "game/meta/Room.h"
#include "game/services/PublisherServices.h"
#include "game/ui/UIMainMenu.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace game {

void UIHouse::Visit(engine::FieldVisitor& v) {
    UIMenu::Visit(v);
    engine::Field(v, "mainMenu", mainMenu);
    engine::Field(v, "upgradeButton", upgradeButton);
    engine::Field(v, "upgardePrice", upgardePrice);
    engine::Field(v, "freeUpgradeButton", freeUpgradeButton);
    engine::Field(v, "backButton", backButton);
    engine::Field(v, "roomTitle", roomTitle);
    engine::Field(v, "houseHint", houseHint);
    engine::Field(v, "roomLevel", roomLevel);
    engine::Field(v, "roomDone", roomDone);
}

HouseBuildingController* UIHouse::HouseRules() const {
    AppController* app = appController.Get();
    return app ? app->houseBuildingController.get() : nullptr;
}

Room* UIHouse::SelectedRoom() const {
    HouseBuildingController* house = HouseRules();
    return house ? house->CurrentRoom.Get() : nullptr;
}

void UIHouse::OnSetup() { Subscribe(); }

// Tried from both OnSetup and Show. The flag is set only once a controller was found, so an early
// call can be repeated later, while a successful one does not add the handlers twice.
void UIHouse::Subscribe() {
    HouseBuildingController* house = HouseRules();
    if (subscribed_ || !house) return;
    subscribed_ = true;
    house->onRoomChanged.Add(this, [this] { OnRoomChanged(); });
    house->onRoomUpgraded.Add(this, [this] { OnRoomChanged(); });
}

void UIHouse::Show() {
    Subscribe();
    UIMenu::Show();
    // Each showing starts with live buttons, even if an earlier video never gave its answer.
    videoPending_ = false;
    OnRoomChanged();
}

// Returns true even when a pending video makes Back or Close do nothing, so the key press still
// counts as handled here.
bool UIHouse::OnBack() {
    if (!IsShown()) return false;
    if (SelectedRoom())
        Back();
    else
        Close();
    return true;
}

void UIHouse::OnRoomChanged() {
    HouseBuildingController* house = HouseRules();
    Room* room = SelectedRoom();
    // A non-null room was reached through the same controller, so testing the room is enough
    // before using house.
    const bool hasUpgrade = room && house->HasUpgrade(*room);
    const bool canPay = hasUpgrade && house->CanPayUpgrade(*room);
    // At most one of the two upgrade buttons shows: the paid one when the price can be met, the
    // free one when it cannot. With no upgrade left both hide and roomDone takes over.
    SetPartShown(upgradeButton.Get(), canPay);
    SetPartShown(freeUpgradeButton.Get(), hasUpgrade && !canPay);
    if (canPay)
        if (toolkit::UIIncrementableCounter* price = upgardePrice.Get())
            price->SetTargetValue(house->GetUpgradeRoomCost(*room).count);
    SetPartShown(backButton.Get(), room != nullptr);
    SetPartShown(houseHint.Get(), room == nullptr);
    SetPartShown(roomDone.Get(), room && !hasUpgrade);
    ShowTitle(room);
}

void UIHouse::ShowTitle(Room* room) {
    if (toolkit::TextWrapper* title = roomTitle.Get())
        title->SetText(Localized(room ? kRoomKeyPrefix + room->id : std::string("house_title")));
    toolkit::TextWrapper* level = roomLevel.Get();
    if (!level) return;
    SetPartShown(&level->Owner(), room != nullptr);
    if (room) {
        // The highest level is the number of active levels, so a room with four of them at level 2
        // passes "2" and "4" to the text.
        const int highest = static_cast<int>(HouseBuildingController::ActiveLevels(*room).size());
        level->SetText(Localized("room_level", {std::to_string(HouseRules()->GetRoomLevel(*room)),
                                                std::to_string(highest)}));
    }
}

void UIHouse::UpgradeCurrent() {
    if (videoPending_) return;
    if (Room* room = SelectedRoom()) room->PayUpgrade();
}

void UIHouse::FreeUpgrade() {
    if (videoPending_ || !SelectedRoom()) return;
    // Set before the request, so an answer that comes at once still clears it afterwards.
    videoPending_ = true;
    engine::Ref<UIHouse> self = this;
    engine::Ref<Room> asked = SelectedRoom();
    PublisherServices::Instance().ShowRewardedVideo("", [self, asked](bool watched) {
        UIHouse* screen = self.Get();
        if (!screen) return;
        // Cleared before looking at the result, so a video that was not watched to the end also
        // frees the buttons.
        screen->videoPending_ = false;
        // The level goes to the room the video was watched for, if it is still the one shown.
        Room* room = screen->SelectedRoom();
        if (watched && room && room == asked.Get()) room->ForceUpgrade();
    });
}

void UIHouse::Back() {
    if (videoPending_) return;
    if (HouseBuildingController* house = HouseRules(); house && house->CurrentRoom) house->QuitRoom();
}

void UIHouse::Close() {
    if (videoPending_) return;
    PublisherServices::Instance().ShowInterstitial();
    DoQuit();
}

// Leaves the room before reporting the house as seen, and hides this screen before the menu shows.
// Each step checks its own reference, so a missing controller does not keep the menu from coming
// back.
void UIHouse::DoQuit() {
    if (HouseBuildingController* house = HouseRules()) {
        if (house->CurrentRoom) house->QuitRoom();
        house->HouseSeen();
    }
    Hide();
    if (AppController* app = appController.Get()) app->HideHouse();
    if (UIMainMenu* menu = mainMenu.Get()) menu->Show();
}

}  // namespace game

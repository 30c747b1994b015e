#pragma once

#include "engine/core/Object.h"
#include "game/ui/UIMenu.h"

namespace engine {
class SceneObject;
}
namespace toolkit {
class TextWrapper;
class UIIncrementableCounter;
}  // namespace toolkit

namespace game {

class HouseBuildingController;
class Room;
class UIMainMenu;

// The screen over the 3D house while the camera frames it. In the whole-house
// view the rooms are tapped in the world (the middle of the screen stays free
// of buttons); in the room view it offers the selected room's next level for
// coins, or for a rewarded video when coins are short, and a way back to the
// whole house. Closing returns to the main menu.
// Wireable: Back, Close, UpgradeCurrent, FreeUpgrade, DoQuit.
// Data: {"type": "UIHouse", "mainMenu": "#MainMenu:UIMainMenu", "upgradeButton": "#Upgrade",
//        "upgardePrice": "#Upgrade/Price:UIIncrementableCounter", "freeUpgradeButton": "#FreeUpgrade",
//        "backButton": "#Back", "roomTitle": "#Title/Label:TextWrapper", "houseHint": "#Hint",
//        "roomLevel": "#RoomLevel:TextWrapper", "roomDone": "#RoomDone"}
class UIHouse : public UIMenu {
public:
    engine::Ref<UIMainMenu> mainMenu;
    engine::Ref<engine::SceneObject> upgradeButton;
    engine::Ref<toolkit::UIIncrementableCounter> upgardePrice;
    engine::Ref<engine::SceneObject> freeUpgradeButton;
    engine::Ref<engine::SceneObject> backButton;
    // Optional: the title (the house, or the selected room's name from "room_<id>"),
    // the whole-house hint, the room's level and the "fully furnished" note.
    engine::Ref<toolkit::TextWrapper> roomTitle;
    engine::Ref<engine::SceneObject> houseHint;
    engine::Ref<toolkit::TextWrapper> roomLevel;
    engine::Ref<engine::SceneObject> roomDone;

    void Visit(engine::FieldVisitor& v) override;

    void OnSetup() override;
    void Show() override;
    // The back key steps out of a room first, then closes the house.
    bool OnBack() override;
    void OnRoomChanged();
    void Back();
    void Close();
    void UpgradeCurrent();
    void FreeUpgrade();
    void DoQuit();

    // A free upgrade's video is playing; the buttons wait for its answer.
    bool VideoPending() const { return videoPending_; }

    static constexpr const char* kRoomKeyPrefix = "room_";

private:
    HouseBuildingController* HouseRules() const;
    Room* SelectedRoom() const;
    // Attaches to the house controller once it exists (it is made with the
    // application controller, which may start after the interface).
    void Subscribe();
    void ShowTitle(Room* room);

    bool subscribed_ = false;
    bool videoPending_ = false;
};

}  // namespace game

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/app/SavedDataTUType.h"
#include "game/app/TransactionUnit.h"
#include "game/meta/RoomLevel.h"

namespace engine {
class Transform;
}

namespace game {

class AppController;
class House;
class Room;
struct HouseRoomData;

// The house's rules and saved state: which rooms are bought and how far,
// their prices, purchases with coins or a rewarded video, the selection
// (whole-house view or one room), and when the menu shows the house button,
// opens the house by itself or invites the player back with a popup.
// Made by the application controller at creation and kept as long as it.
class HouseBuildingController {
public:
    // 100 ns ticks, the unit of the saved UTC times.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    explicit HouseBuildingController(AppController& app);
    HouseBuildingController(const HouseBuildingController&) = delete;
    HouseBuildingController& operator=(const HouseBuildingController&) = delete;

    AppController& app;
    engine::Ref<House> CurrentHouse;  // the house model in the scene, or none
    engine::Ref<Room> CurrentRoom;    // the selected room, or none: the whole-house view
    engine::Callback<> onRoomChanged;   // whenever the selection is set
    engine::Callback<> onRoomUpgraded;  // after every purchase
    // Now, in ticks since 0001-01-01 00:00 UTC; tests set their own clock.
    std::function<std::int64_t()> utcNow = &UtcTicksNow;

    static bool IsFeatureActive();     // "House_Building"
    static bool IsOnboardingActive();  // "House_Onboarding"
    static std::int64_t UtcTicksNow();

    // (Re)creates the house under `parent`; without the feature there is none.
    void Init(engine::Transform* parent);
    // A tap on a room: selects a bought room; buys an unbought one with coins,
    // or offers a rewarded video that buys it when coins are short.
    void OnSelectRoom(Room* room);
    void SelectRoom(Room* newRoom);
    void QuitRoom() { SelectRoom(nullptr); }
    void UpdateHouse();
    void UpdateRoomsPrices();

    // The saved record of a room, made (and saved) the first time it is asked for.
    HouseRoomData& GetRoomData(const std::string& roomId);
    // The room's saved level; a negative one from an edited save counts as 0.
    int GetRoomLevel(const Room& room);
    // The list in use: levels_ABTest under "Balancing_House_Building", else levels.
    static const std::vector<RoomLevel>& ActiveLevels(const Room& room);
    TransactionUnit<SavedDataTUType> GetUpgradeRoomCost(const Room& room);
    bool HasUpgrade(const Room& room);
    bool CanPayUpgrade(const Room& room);
    bool CanUpgradeRoom(const Room& room) { return HasUpgrade(room) && CanPayUpgrade(room); }
    bool TryUpgradeRoom(Room* room);
    bool ForceUpgradeRoom(Room* room);
    bool HasRoomToUpgrade();

    // Onboarding and the popup.
    bool ShouldShowButton();
    bool ShouldAutoOpenHouse();
    void HouseSeen();  // the house screen was closed now
    Ticks GetLastOpenedDelay();
    bool ShouldShowHousePopup();
    void HousePopupShown();
    void OnGameStart();  // a run started: one run fewer before the popup

    // A rewarded video asked for by a tap is playing; taps ask for no other.
    bool VideoPending() const { return videoPending_; }

private:
    House* Build(engine::Transform* parent);
    engine::Ref<Room> FindRoom(const std::string& roomId) const;
    float HideRoomDelay() const;

    bool videoPending_ = false;
};

}  // namespace game

/*
 * Runs the house: room levels, purchases, selection and the popup that invites the player back.
 * The saved house data is the truth about levels, and the model's rooms are refreshed from it
 * after a change. Init builds the model and connects the rooms' events, so it must run before taps
 * can arrive; a tap then leads to a selection, a coin purchase or a rewarded video. Both ways of
 * buying end in ForceUpgradeRoom. Without a model the saved counters still work, but there is no
 * room to upgrade.
 */
#include "game/meta/HouseBuildingController.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "game/app/AppController.h"
#include "game/app/SavedData.h"
#include "game/meta/House.h"
#include "game/meta/MetaDef.h"
#include "game/meta/Room.h"
#include "game/run/RunFeatures.h"
#include "game/services/PublisherServices.h"
#include "toolkit/ab/ABFeatures.h"

namespace game {

namespace {

// The clock's tick count at 1970-01-01 00:00 UTC, and the last tick of 9999.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

}  // namespace

// A new coin balance changes which rooms can be bought, so the prices follow it. The callback
// captures `this`: the controller must still exist whenever the event fires.
HouseBuildingController::HouseBuildingController(AppController& owner) : app(owner) {
    app.onCurrenciesChanged.AddListener(&app, [this] { UpdateRoomsPrices(); });
}

bool HouseBuildingController::IsFeatureActive() { return IsRunFeatureActive(toolkit::ABFeatures::House_Building); }
bool HouseBuildingController::IsOnboardingActive() {
    return IsRunFeatureActive(toolkit::ABFeatures::House_Onboarding);
}

std::int64_t HouseBuildingController::UtcTicksNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::duration_cast<Ticks>(sinceEpoch).count();
}

float HouseBuildingController::HideRoomDelay() const { return app.metaDef ? app.metaDef->house.hideRoomDelay : 0.0f; }

// ---------------------------------------------------------------- the model

void HouseBuildingController::Init(engine::Transform* parent) {
    // The old model goes before the feature test, so that a call with the feature off also clears
    // the house.
    if (House* house = CurrentHouse.Get()) engine::Destroy(&house->Owner());
    CurrentHouse = nullptr;
    CurrentRoom = nullptr;
    if (!IsFeatureActive()) return;
    if (House* house = Build(parent)) {
        CurrentHouse = house;
        for (const engine::Ref<Room>& r : house->Rooms) {
            Room* room = r.Get();
            if (!room) continue;
            // The callbacks hold a Ref and resolve it when the event fires; the three handlers
            // turn away a null room.
            engine::Ref<Room> ref = room;
            room->onTryUpgrade.AddListener(room, [this, ref] { TryUpgradeRoom(ref.Get()); });
            room->onForceUpgrade.AddListener(room, [this, ref] { ForceUpgradeRoom(ref.Get()); });
            room->onSelect.AddListener(room, [this, ref] { OnSelectRoom(ref.Get()); });
        }
    }
    // Levels are set before the selection is reset. SelectRoom(nullptr) shows all rooms again and
    // tells the listeners, even when no model was built.
    UpdateHouse();
    SelectRoom(nullptr);
    HouseBuildingData& data = app.Data().houseData;
    // A negative counter is replaced by a full wait. 0 is left alone, because it means the wait is
    // over and the popup is due.
    if (data.remainingGamesToShowPopup < 0 && app.metaDef) {
        data.remainingGamesToShowPopup = app.metaDef->house.popupEveryXGames;
        app.SaveData();
    }
}

// Gives a usable house or nullptr; a copy without a House at its root is destroyed, so it does not
// stay in the scene.
House* HouseBuildingController::Build(engine::Transform* parent) {
    engine::SceneObject* prefab = app.metaDef ? app.metaDef->house.housePrefab.Get() : nullptr;
    if (!prefab || !parent) {
        // The rules still run (the popup counter, the selection): only the model is missing.
        engine::Log::Warning("No house model: MetaDef.house.housePrefab or AppController.houseCont is not set", &app);
        return nullptr;
    }
    engine::SceneObject* copy = parent->Owner().GetScene().Instantiate(*prefab, parent);
    House* house = copy ? copy->GetComponent<House>() : nullptr;
    if (!house && copy) {
        engine::Log::Error("MetaDef.house.housePrefab has no House component at its root", &app);
        engine::Destroy(copy);
    }
    return house;
}

// Reading a room's level creates its saved record when there is none, so the first pass over a new
// model can add records and save.
void HouseBuildingController::UpdateHouse() {
    House* house = CurrentHouse.Get();
    if (!house) return;
    for (const engine::Ref<Room>& r : house->Rooms)
        if (Room* room = r.Get()) room->SetLevel(GetRoomLevel(*room));
    UpdateRoomsPrices();
}

// nullptr selects no room and makes all of them visible. CurrentRoom is set before the event, so
// listeners that read it see the new choice.
void HouseBuildingController::SelectRoom(Room* newRoom) {
    CurrentRoom = newRoom;
    onRoomChanged.Invoke();
    if (House* house = CurrentHouse.Get()) {
        const float delay = HideRoomDelay();
        for (const engine::Ref<Room>& r : house->Rooms)
            if (Room* room = r.Get()) {
                room->ToggleVisibility(newRoom == nullptr || newRoom == room, delay);
                room->SetCurrentSelection(newRoom);
            }
    }
    UpdateRoomsPrices();
}

void HouseBuildingController::UpdateRoomsPrices() {
    House* house = CurrentHouse.Get();
    if (!house) return;
    for (const engine::Ref<Room>& r : house->Rooms) {
        Room* room = r.Get();
        if (!room) continue;
        // Level 0 is a room not bought yet, the one case where a price is shown. From level 1 on
        // the price is 0 and canBuy false, while the last argument still tells whether a level is
        // left.
        const bool buyVisible = GetRoomLevel(*room) == 0;
        const std::int64_t price = buyVisible ? GetUpgradeRoomCost(*room).count : 0;
        const bool canBuy = buyVisible && CanPayUpgrade(*room);
        room->UpdatePrice(buyVisible, price, canBuy, HasUpgrade(*room));
    }
}

engine::Ref<Room> HouseBuildingController::FindRoom(const std::string& roomId) const {
    if (House* house = CurrentHouse.Get())
        for (const engine::Ref<Room>& r : house->Rooms)
            if (r.Get() && r->id == roomId) return r;
    return nullptr;
}

// ---------------------------------------------------------------- levels and prices

HouseRoomData& HouseBuildingController::GetRoomData(const std::string& roomId) {
    std::vector<HouseRoomData>& rooms = app.Data().houseData.rooms;
    for (HouseRoomData& record : rooms)
        if (record.roomId == roomId) return record;
    // Appending may move the other records, so a reference from an earlier call must not be used
    // after a call with a new id.
    rooms.emplace_back(roomId);
    app.SaveData();
    // Saving never touches the list, so the new record is still the last one.
    return app.Data().houseData.rooms.back();
}

// A negative saved level reads as 0.
int HouseBuildingController::GetRoomLevel(const Room& room) {
    return std::max(0, GetRoomData(room.id).currentLevel);
}

const std::vector<RoomLevel>& HouseBuildingController::ActiveLevels(const Room& room) {
    return IsRunFeatureActive(toolkit::ABFeatures::Balancing_House_Building) ? room.levels_ABTest : room.levels;
}

// The current level is the index of the next upgrade's price. With costs 100 and 250, level 0 pays
// 100 and level 1 pays 250; at level 2 HasUpgrade is false and the cost is 0.
TransactionUnit<SavedDataTUType> HouseBuildingController::GetUpgradeRoomCost(const Room& room) {
    const std::vector<RoomLevel>& levels = ActiveLevels(room);
    const int level = GetRoomLevel(room);
    // Past the last level there is nothing to price; callers ask HasUpgrade first.
    const std::int64_t cost = level < static_cast<int>(levels.size()) ? levels[level].upgradeCost : 0;
    return {SavedDataTUType::CURRENCY, cost};
}

bool HouseBuildingController::HasUpgrade(const Room& room) {
    return GetRoomLevel(room) < static_cast<int>(ActiveLevels(room).size());
}

bool HouseBuildingController::CanPayUpgrade(const Room& room) { return app.CanPayCost(GetUpgradeRoomCost(room)); }

bool HouseBuildingController::HasRoomToUpgrade() {
    House* house = CurrentHouse.Get();
    if (!house) return false;
    for (const engine::Ref<Room>& r : house->Rooms)
        if (Room* room = r.Get(); room && CanUpgradeRoom(*room)) return true;
    return false;
}

// ---------------------------------------------------------------- purchases

void HouseBuildingController::OnSelectRoom(Room* room) {
    if (!room) return;
    // A room already bought is selected; one at level 0 is bought with coins, or with a video when
    // the coins fall short.
    if (GetRoomLevel(*room) != 0) {
        SelectRoom(room);
        return;
    }
    if (!HasUpgrade(*room)) return;
    if (CanPayUpgrade(*room)) {
        TryUpgradeRoom(room);
        return;
    }
    // One video at a time: a second tap while one plays would buy twice.
    if (videoPending_) return;
    videoPending_ = true;
    // The answer may come after the controller or the model has changed, so the callback keeps a
    // Ref to the app and the room's id, not `this` or the room.
    engine::Ref<AppController> owner = &app;
    const std::string roomId = room->id;
    PublisherServices::Instance().ShowRewardedVideo("", [owner, roomId](bool watched) {
        AppController* a = owner.Get();
        if (!a || !a->houseBuildingController) return;
        HouseBuildingController& house = *a->houseBuildingController;
        // Cleared before the result is looked at, or an unfinished video would block later ones.
        house.videoPending_ = false;
        if (!watched) return;
        // The house may have been rebuilt meanwhile: the room is found again by its id.
        if (Room* target = house.FindRoom(roomId).Get()) house.ForceUpgradeRoom(target);
    });
}

bool HouseBuildingController::TryUpgradeRoom(Room* room) {
    // Tested before paying, so that no payment is tried for a room without a level left.
    if (!room || !HasUpgrade(*room)) return false;
    if (!app.TryPayCost(GetUpgradeRoomCost(*room))) return false;
    return ForceUpgradeRoom(room);
}

// Upgrades without payment. The level is saved before the event, so listeners already read the new
// one; UpdateHouse then brings the model and prices in line. A saved level of -1 becomes 1, not 0.
bool HouseBuildingController::ForceUpgradeRoom(Room* room) {
    if (!room || !HasUpgrade(*room)) return false;
    HouseRoomData& record = GetRoomData(room->id);
    record.currentLevel = std::max(0, record.currentLevel) + 1;
    app.SaveData();
    onRoomUpgraded.Invoke();
    room->OnUpgrade();
    UpdateHouse();
    return true;
}

// ---------------------------------------------------------------- onboarding and popup

bool HouseBuildingController::ShouldShowButton() {
    if (!IsFeatureActive()) return false;
    // Without the onboarding the button has no level condition.
    if (!IsOnboardingActive()) return true;
    return app.metaDef && app.GetPlayerLevel() >= app.metaDef->house.minimumLevel;
}

bool HouseBuildingController::ShouldAutoOpenHouse() {
    if (!IsFeatureActive() || !IsOnboardingActive() || !app.metaDef) return false;
    // Equal, not at least: a player already past minimumLevel gets no automatic opening. -1 marks
    // a house never opened.
    return app.GetPlayerLevel() == app.metaDef->house.minimumLevel && app.Data().houseData.lastOpenTime == -1;
}

HouseBuildingController::Ticks HouseBuildingController::GetLastOpenedDelay() {
    const std::int64_t last = app.Data().houseData.lastOpenTime;
    const std::int64_t now = utcNow();
    // Never opened, a value no clock gives, or one from the future: no time has passed.
    if (last < 0 || last > kMaxTicks || last > now) return Ticks::zero();
    return Ticks(now - last);
}

bool HouseBuildingController::ShouldShowHousePopup() {
    if (!IsFeatureActive() || !IsOnboardingActive() || !app.metaDef) return false;
    if (!HasRoomToUpgrade()) return false;
    const auto minDelay = std::chrono::duration<double>(app.metaDef->house.popupMinDelay);
    // Both waits must be over. A house never opened has a delay of zero, so with a popupMinDelay
    // above 0 the popup holds back until an opening time is saved.
    return GetLastOpenedDelay() >= minDelay && app.Data().houseData.remainingGamesToShowPopup <= 0;
}

// Restarts both waits. The saved time also ends the -1 state, so ShouldAutoOpenHouse no longer
// applies.
void HouseBuildingController::HousePopupShown() {
    HouseBuildingData& data = app.Data().houseData;
    data.remainingGamesToShowPopup = app.metaDef ? app.metaDef->house.popupEveryXGames : 0;
    data.lastOpenTime = utcNow();
    app.SaveData();
}

// Restarts the time wait but leaves the games counter as it is.
void HouseBuildingController::HouseSeen() {
    app.Data().houseData.lastOpenTime = utcNow();
    app.SaveData();
}

void HouseBuildingController::OnGameStart() {
    HouseBuildingData& data = app.Data().houseData;
    // Stops at 0: a counter of 3 is due after three starts and stays due until HousePopupShown
    // refills it. Negative values are left for Init.
    if (data.remainingGamesToShowPopup <= 0) return;
    --data.remainingGamesToShowPopup;
    app.SaveData();
}

}  // namespace game

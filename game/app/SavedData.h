#pragma once

#include <cstdint>

#include "engine/serial/FieldVisitor.h"
#include "game/app/Inventory.h"
#include "game/meta/CustomizableData.h"
#include "game/meta/HouseBuildingData.h"

namespace game {

// All the player's progress: the one record of the save file. The field order
// is the order of the keys in the file.
struct SavedData {
    SavedDataInventory inventory;  // coins, level index, best score
    HouseBuildingData houseData;
    PlayerSkinsData playerSkins;
    PickupsSkinsData pickupsSkins;
    int chestRoomLevel = -1;  // chest room visits minus one
    int chestRoomKeyCount = 0;
    std::int64_t lastLevelKeyCollected = -1;  // player level of the last key picked up
    bool firstOpen = true;                    // until the chest room gave its first skin
    bool autoOpenShop = false;
    bool vibrationEnabled = true;
    bool soundEnabled = false;  // a new save asks the A/B features

    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "inventory", inventory);
        engine::Field(v, "houseData", houseData);
        engine::Field(v, "playerSkins", playerSkins);
        engine::Field(v, "pickupsSkins", pickupsSkins);
        engine::Field(v, "chestRoomLevel", chestRoomLevel);
        engine::Field(v, "chestRoomKeyCount", chestRoomKeyCount);
        engine::Field(v, "lastLevelKeyCollected", lastLevelKeyCollected);
        engine::Field(v, "firstOpen", firstOpen);
        engine::Field(v, "autoOpenShop", autoOpenShop);
        engine::Field(v, "vibrationEnabled", vibrationEnabled);
        engine::Field(v, "soundEnabled", soundEnabled);
    }
};

}  // namespace game

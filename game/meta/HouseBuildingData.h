#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/serial/FieldVisitor.h"

namespace game {

// Saved level of one room of the house.
struct HouseRoomData {
    std::string roomId;
    int currentLevel = 0;  // purchases made

    HouseRoomData() = default;
    explicit HouseRoomData(std::string id) : roomId(std::move(id)) {}

    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "roomId", roomId);
        engine::Field(v, "currentLevel", currentLevel);
    }
};

// Saved house progress.
struct HouseBuildingData {
    std::vector<HouseRoomData> rooms;  // one per room ever looked up
    bool autoOpened = false;
    std::int64_t lastOpenTime = -1;               // UTC, 100 ns ticks since 0001-01-01; -1: never
    std::int64_t remainingGamesToShowPopup = -1;  // -1: not counted yet

    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "rooms", rooms);
        engine::Field(v, "autoOpened", autoOpened);
        engine::Field(v, "lastOpenTime", lastOpenTime);
        engine::Field(v, "remainingGamesToShowPopup", remainingGamesToShowPopup);
    }
};

}  // namespace game

#pragma once

#include "engine/serial/FieldVisitor.h"

namespace game {

// One purchasable level of a room: entry i of a room's level list is the
// price of going from level i to level i + 1.
struct RoomLevel {
    int upgradeCost = 0;  // coins

    void Visit(engine::FieldVisitor& v) { engine::Field(v, "upgradeCost", upgradeCost); }
};

}  // namespace game

#pragma once

#include "engine/serial/Asset.h"

namespace game {

// Chest room tuning, held by MetaDef. The reward table joins with the chest
// room screen.
class ChestRoomDef : public engine::Asset {
public:
    int startLevel = 3;              // keys may spawn from level index startLevel - 1 on
    int everyXLevels = 2;            // least distance between the last key level and the next
    int nbrKeyForHaveChestRoom = 3;  // keys that open the room; no key spawns while held
    int numberOfChests = 9;
    int gainedAttemptsOnRewardedAd = 3;

    void Visit(engine::FieldVisitor& v) override;
};

}  // namespace game

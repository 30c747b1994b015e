#include "game/meta/ChestRoomDef.h"

#include "engine/serial/FieldVisitor.h"

namespace game {

void ChestRoomDef::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "startLevel", startLevel);
    engine::Field(v, "everyXLevels", everyXLevels);
    engine::Field(v, "nbrKeyForHaveChestRoom", nbrKeyForHaveChestRoom);
    engine::Field(v, "numberOfChests", numberOfChests);
    engine::Field(v, "gainedAttemptsOnRewardedAd", gainedAttemptsOnRewardedAd);
}

}  // namespace game

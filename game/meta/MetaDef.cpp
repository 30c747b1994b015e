#include "game/meta/MetaDef.h"

#include "engine/serial/FieldVisitor.h"
#include "game/meta/House.h"

namespace game {

void MetaDef::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "house", house);
    engine::Field(v, "gachaDef", gachaDef);
    engine::Field(v, "freeCoinsRv", freeCoinsRv);
    engine::Field(v, "playerSkins", playerSkins);
    engine::Field(v, "pickupsSkins", pickupsSkins);
    engine::Field(v, "chestRoomDef", chestRoomDef);
}

void MetaDef::AfterLoad(engine::AssetProblems& problems) {
    if (!house.housePrefab) problems.Fail("house.housePrefab", "expected the house template");
    else if (!house.housePrefab->GetComponent<House>())
        problems.Fail("house.housePrefab", "expected a template with a House at its root");
    if (!chestRoomDef) problems.Fail("chestRoomDef", "expected a ChestRoomDef");
    if (playerSkins.empty()) problems.Fail("playerSkins", "expected at least one skin: entry 0 is the default");
    for (std::size_t i = 0; i < playerSkins.size(); ++i)
        if (!playerSkins[i]) problems.Fail("playerSkins[" + std::to_string(i) + "]", "expected a PlayerSkinDef");
    if (pickupsSkins.empty()) problems.Fail("pickupsSkins", "expected at least one skin: entry 0 is the default");
    for (std::size_t i = 0; i < pickupsSkins.size(); ++i)
        if (!pickupsSkins[i]) problems.Fail("pickupsSkins[" + std::to_string(i) + "]", "expected a PickupsSkinDef");
}

}  // namespace game

#pragma once

#include <memory>
#include <vector>

#include "engine/serial/Asset.h"
#include "game/meta/ChestRoomDef.h"
#include "game/meta/GachaDef.h"
#include "game/meta/HouseBuildingDef.h"
#include "game/meta/PickupsSkinDef.h"
#include "game/meta/PlayerSkinDef.h"

namespace game {

// Meta-game tuning, held by the application controller. Entry 0 of each skin
// list is the default item.
class MetaDef : public engine::Asset {
public:
    HouseBuildingDef house;
    GachaDef gachaDef;
    int freeCoinsRv = 0;  // coins given by the free-coins rewarded video
    std::vector<std::shared_ptr<PlayerSkinDef>> playerSkins;
    std::vector<std::shared_ptr<PickupsSkinDef>> pickupsSkins;
    std::shared_ptr<ChestRoomDef> chestRoomDef;

    void Visit(engine::FieldVisitor& v) override;
    // Refuses empty skin lists and missing entries: the default item is entry 0.
    void AfterLoad(engine::AssetProblems& problems) override;
};

}  // namespace game

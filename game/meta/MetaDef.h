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
    // Refuses skin lists the controllers cannot serve: empty, with holes or twice one id,
    // a default (entry 0) that costs coins, a later player skin that is free, a skin
    // without its models, and a gacha without a COMMON price.
    void AfterLoad(engine::AssetProblems& problems) override;
};

}  // namespace game

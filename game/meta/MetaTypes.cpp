/*
 * Ties the type names used in data to the C++ classes behind them, assets first and then the
 * components of the house model. A class missing from this list cannot be found by its name
 * through the registry.
 */
#include "game/meta/MetaTypes.h"

#include "engine/serial/TypeRegistry.h"
#include "game/meta/ChestRoomDef.h"
#include "game/meta/CurrencyReward.h"
#include "game/meta/Furniture.h"
#include "game/meta/House.h"
#include "game/meta/MetaDef.h"
#include "game/meta/PickupsSkinDef.h"
#include "game/meta/PlayerSkinDef.h"
#include "game/meta/Room.h"

namespace game {

void RegisterMetaTypes(engine::TypeRegistry& registry) {
    registry.RegisterAsset<MetaDef>("MetaDef");
    registry.RegisterAsset<PlayerSkinDef>("PlayerSkinDef");
    registry.RegisterAsset<PickupsSkinDef>("PickupsSkinDef");
    registry.RegisterAsset<ChestRoomDef>("ChestRoomDef");
    registry.RegisterAsset<CurrencyReward>("CurrencyReward");
    registry.RegisterComponent<House>("House");
    // Room also registers four methods by name, so that events can be wired to them; each takes no
    // arguments.
    registry.RegisterComponent<Room>("Room")
        .Method("Select", &Room::Select)
        .Method("PayUpgrade", &Room::PayUpgrade)
        .Method("ForceUpgrade", &Room::ForceUpgrade)
        .Method("TestLevel", &Room::TestLevel);
    registry.RegisterComponent<Furniture>("Furniture");
}

}  // namespace game

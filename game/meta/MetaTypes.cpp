#include "game/meta/MetaTypes.h"

#include "engine/serial/TypeRegistry.h"
#include "game/meta/ChestRoomDef.h"
#include "game/meta/MetaDef.h"
#include "game/meta/PickupsSkinDef.h"
#include "game/meta/PlayerSkinDef.h"

namespace game {

void RegisterMetaTypes(engine::TypeRegistry& registry) {
    registry.RegisterAsset<MetaDef>("MetaDef");
    registry.RegisterAsset<PlayerSkinDef>("PlayerSkinDef");
    registry.RegisterAsset<PickupsSkinDef>("PickupsSkinDef");
    registry.RegisterAsset<ChestRoomDef>("ChestRoomDef");
}

}  // namespace game

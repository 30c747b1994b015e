#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/meta/CustomizableDef.h"
#include "game/meta/ILevelLocked.h"

namespace game {

// A pickup skin: the models shown by money pickups, unlocked by player level
// or bought in the shop.
class PickupsSkinDef : public CustomizableDef, public ILevelLocked {
public:
    std::int64_t unlockLevel = 0;
    engine::Ref<engine::SceneObject> prefabGood;  // shown by pickups of type Rich
    engine::Ref<engine::SceneObject> prefabBad;   // shown by pickups of type Poor

    void Visit(engine::FieldVisitor& v) override;
    // Refuses a negative price or unlock level.
    void AfterLoad(engine::AssetProblems& problems) override;
    std::int64_t GetUnlockLevel() const override { return unlockLevel; }
};

}  // namespace game

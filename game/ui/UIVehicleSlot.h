#pragma once

#include "engine/core/Object.h"
#include "game/meta/CustomizableData.h"
#include "game/meta/PickupsSkinDef.h"
#include "game/ui/UISkinSlot.h"

namespace toolkit {
class UIIncrementableCounter;
}

namespace game {

// A pickup-skin cell; it also shows the level at which the item unlocks
// (as the screens number levels, from 1).
// Data: {"type": "UIVehicleSlot", ..., "unlockLevel": "#Level:UIIncrementableCounter"}
class UIVehicleSlot : public UISkinSlot<PickupsSkinDef, PickupsSkinData> {
public:
    engine::Ref<toolkit::UIIncrementableCounter> unlockLevel;

    void Visit(engine::FieldVisitor& v) override;
    bool Refresh() override;
};

}  // namespace game

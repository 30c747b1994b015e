#include "game/ui/UIVehicleSlot.h"

#include "engine/serial/FieldVisitor.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace game {

void UIVehicleSlot::Visit(engine::FieldVisitor& v) {
    UISkinSlot::Visit(v);
    engine::Field(v, "unlockLevel", unlockLevel);
}

bool UIVehicleSlot::Refresh() {
    // The player level is an index; every screen shows it plus one.
    if (unlockLevel && skinDef) unlockLevel->Init(skinDef->unlockLevel + 1);
    return UISkinSlot::Refresh();
}

}  // namespace game

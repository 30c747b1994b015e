#include "game/meta/PickupsSkinDef.h"

#include "engine/serial/FieldVisitor.h"

namespace game {

void PickupsSkinDef::Visit(engine::FieldVisitor& v) {
    CustomizableDef::Visit(v);
    engine::Field(v, "unlockLevel", unlockLevel);
    engine::Field(v, "prefabGood", prefabGood);
    engine::Field(v, "prefabBad", prefabBad);
}

}  // namespace game

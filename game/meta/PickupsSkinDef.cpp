/*
 * Adds the unlock level and the two models to CustomizableDef; each method calls its base version
 * first, so the shared fields are still read and checked.
 */
#include "game/meta/PickupsSkinDef.h"

#include "engine/serial/FieldVisitor.h"

namespace game {

void PickupsSkinDef::Visit(engine::FieldVisitor& v) {
    CustomizableDef::Visit(v);
    engine::Field(v, "unlockLevel", unlockLevel);
    engine::Field(v, "prefabGood", prefabGood);
    engine::Field(v, "prefabBad", prefabBad);
}

void PickupsSkinDef::AfterLoad(engine::AssetProblems& problems) {
    CustomizableDef::AfterLoad(problems);
    if (unlockLevel < 0) problems.Fail("unlockLevel", "expected a player level of 0 or more");
}

}  // namespace game

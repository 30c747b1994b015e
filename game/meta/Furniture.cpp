/*
 * Loads a furniture piece's level range and checks it in two steps: first on its own, then against
 * the highest level of the room above it.
 */
#include "game/meta/Furniture.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/serial/Asset.h"
#include "engine/serial/FieldVisitor.h"
#include "game/meta/Room.h"

namespace game {

void Furniture::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "levelMin", levelMin);
    engine::Field(v, "levelMax", levelMax);
}

void Furniture::CheckTemplate(engine::AssetProblems& problems) const {
    if (levelMin < 0) problems.Fail("levelMin", "expected 0 or more, got " + std::to_string(levelMin));
    if (levelMax < levelMin)
        problems.Fail("levelMax", "expected at least levelMin (" + std::to_string(levelMin) + "), got " +
                                      std::to_string(levelMax));
    // Inactive parents count too: a room switched off in the template would otherwise be missed
    // and the upper bound go unchecked.
    const Room* room = Owner().GetComponentInParent<Room>({.includeInactive = true, .includeSelf = true});
    if (!room) return;  // a loose piece: its room checks it once placed
    const int top = room->HighestLevel();
    // With a highest level of 3, levelMax 3 passes and 4 is refused.
    if (levelMax > top)
        problems.Fail("levelMax", "expected at most " + std::to_string(top) + ", the highest level of room '" +
                                      room->id + "', got " + std::to_string(levelMax));
}

}  // namespace game

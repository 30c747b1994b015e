/*
 * Serializes the level name that picks when the outfit object shows.
 */
#include "game/player/RichLevelObject.h"

#include "engine/serial/FieldVisitor.h"

namespace game {

void RichLevelObject::Visit(engine::FieldVisitor& v) { engine::Field(v, "level", level); }

}  // namespace game

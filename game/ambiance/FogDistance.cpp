/*
 * Exposes the two fog distances to the field visitor by name.
 */
#include "game/ambiance/FogDistance.h"

#include "engine/serial/FieldVisitor.h"

namespace game {

void FogDistance::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "start", start);
    engine::Field(v, "end", end);
}

}  // namespace game

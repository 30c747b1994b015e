/*
 * Ties the shared run tuning to the data field named coreDef.
 */
#include "game/run/CoreDefProvider.h"

#include "engine/serial/FieldVisitor.h"
#include "game/run/CoreDef.h"

namespace game {

void CoreDefProvider::Visit(engine::FieldVisitor& v) { engine::Field(v, "coreDef", coreDef); }

}  // namespace game

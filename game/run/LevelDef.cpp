/*
 * Ties each member of a level record to its data name; a member can be renamed freely, but the
 * quoted name must match the data.
 */
#include "game/run/LevelDef.h"

#include "engine/serial/FieldVisitor.h"
#include "game/run/Section.h"

namespace game {

void LevelDef::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "levelCount", levelCount);
    engine::Field(v, "sectionCount", sectionCount);
    engine::Field(v, "maxSectionYPerLevel", maxSectionYPerLevel);
    engine::Field(v, "randomDiffPool", randomDiffPool);
    engine::Field(v, "randomDiffPoolAlt", randomDiffPoolAlt);
    engine::Field(v, "forcedSections", forcedSections);
}

}  // namespace game

/*
 * Reads the ambiance catalogue, checks it once loaded, and finds special materials by id. Each
 * problem is reported under the path of the field concerned, so a null third ambiance appears as
 * "ambiances[2]".
 */
#include "game/ambiance/AmbiancesDef.h"

#include <algorithm>
#include <string>

#include "engine/serial/FieldVisitor.h"

namespace game {

void AmbiancesDef::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "defaultFogDistance", defaultFogDistance);
    engine::Field(v, "ambianceBonusLevelDef", ambianceBonusLevelDef);
    engine::Field(v, "ambiances", ambiances);
    engine::Field(v, "specialsMatRef", specialsMatRef);
}

// No check returns early, so one load reports every problem found. The bonus level's ambiance is
// not checked because it may be absent.
void AmbiancesDef::AfterLoad(engine::AssetProblems& problems) {
    if (!defaultFogDistance)
        problems.Fail("defaultFogDistance", "expected a FogDistance such as \"@ambiances/fog/Default\"");
    // Every ordinary level takes its ambiance from this list.
    if (ambiances.empty()) problems.Fail("ambiances", "expected at least one AmbianceDef");
    for (std::size_t i = 0; i < ambiances.size(); ++i)
        if (!ambiances[i]) problems.Fail("ambiances[" + std::to_string(i) + "]", "expected an AmbianceDef, got null");
    for (std::size_t i = 0; i < specialsMatRef.size(); ++i) {
        const std::string at = "specialsMatRef[" + std::to_string(i) + "]";
        if (specialsMatRef[i].id.empty()) problems.Fail(at + ".id", "expected a special material id such as \"ground\"");
        if (!specialsMatRef[i].materialRef) problems.Fail(at + ".materialRef", "expected a Material such as \"@materials/ground\"");
    }
}

// The result points into specialsMatRef, so it must not be kept across a change to that vector or
// beyond the asset's life.
const SpecialMatDef* AmbiancesDef::FindSpecialMat(const std::string& id) const {
    auto it = std::find_if(specialsMatRef.begin(), specialsMatRef.end(), [&](const SpecialMatDef& m) { return m.id == id; });
    return it == specialsMatRef.end() ? nullptr : &*it;
}

}  // namespace game

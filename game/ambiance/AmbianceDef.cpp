/*
 * Holds the data of one ambiance and answers lookups in it. Loading fills the fields through
 * Visit, then AfterLoad reports entries that lookups by id could not reach. Try and TryFire hand
 * the asset itself to the scene's controller, which does the actual applying; without a controller
 * they do nothing.
 */
#include "game/ambiance/AmbianceDef.h"

#include <algorithm>

#include "engine/serial/FieldVisitor.h"
#include "game/ambiance/AmbianceController.h"

namespace game {

void AmbianceDef::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "thumb", thumb);
    engine::Field(v, "fogDistance", fogDistance);
    engine::Field(v, "skyPano", skyPano);
    engine::Field(v, "fogColor", fogColor);
    engine::Field(v, "specialColors", specialColors);
    engine::Field(v, "specialPrefabs", specialPrefabs);
    engine::Field(v, "showElementsIds", showElementsIds);
    engine::Field(v, "hiddenElementsIds", hiddenElementsIds);
    engine::Field(v, "fireAmbiance", fireAmbiance);
}

void AmbianceDef::AfterLoad(engine::AssetProblems& problems) {
    // An entry without an id can never be looked up: a typo the designer
    // would otherwise hunt for on screen.
    for (std::size_t i = 0; i < specialColors.size(); ++i)
        if (specialColors[i].id.empty())
            problems.Fail("specialColors[" + std::to_string(i) + "].id", "expected a special material id such as \"ground\"");
    for (std::size_t i = 0; i < specialPrefabs.size(); ++i)
        if (specialPrefabs[i].id.empty())
            problems.Fail("specialPrefabs[" + std::to_string(i) + "].id", "expected a spawner id");
}

// A path of "ambiances/SunnyCity" gives "SunnyCity"; a path without a slash is returned whole.
std::string AmbianceDef::Id() const {
    const std::string& path = Path();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void AmbianceDef::Try() {
    if (AmbianceController* controller = AmbianceController::Instance())
        controller->TryAmbiance(weak_from_this().lock(), false);
}

void AmbianceDef::TryFire() {
    if (AmbianceController* controller = AmbianceController::Instance())
        controller->TryAmbiance(weak_from_this().lock(), true);
}

// The pointer refers into specialColors, so it must not be kept across a change to that vector.
// With duplicate ids, the later ones are never returned here.
const SpecialColorDef* AmbianceDef::GetSpecialColor(const std::string& id) const {
    auto it = std::find_if(specialColors.begin(), specialColors.end(), [&](const SpecialColorDef& c) { return c.id == id; });
    return it == specialColors.end() ? nullptr : &*it;
}

const SpecialPrefabDef* AmbianceDef::GetSpecialPrefab(const std::string& id) const {
    auto it = std::find_if(specialPrefabs.begin(), specialPrefabs.end(), [&](const SpecialPrefabDef& p) { return p.id == id; });
    return it == specialPrefabs.end() ? nullptr : &*it;
}

}  // namespace game

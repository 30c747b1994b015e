/*
 * Binds type names to the ambiance classes in one registry: the data assets, the controller, and
 * the components that react to an ambiance. The components also expose methods by name.
 */
#include "game/ambiance/AmbianceTypes.h"

#include "engine/serial/TypeRegistry.h"
#include "game/ambiance/AmbianceController.h"
#include "game/ambiance/AmbianceDef.h"
#include "game/ambiance/AmbianceHide.h"
#include "game/ambiance/AmbianceShow.h"
#include "game/ambiance/AmbianceSpecialColor.h"
#include "game/ambiance/AmbianceSpecialColorArray.h"
#include "game/ambiance/AmbiancesDef.h"
#include "game/ambiance/AmbiantParticleColor.h"
#include "game/ambiance/FogDistance.h"

namespace game {

void RegisterAmbianceTypes(engine::TypeRegistry& registry) {
    registry.RegisterAsset<FogDistance>("FogDistance");
    registry.RegisterAsset<AmbianceDef>("AmbianceDef");
    registry.RegisterAsset<AmbiancesDef>("AmbiancesDef");
    registry.RegisterComponent<AmbianceController>("AmbianceController");
    // The string and the member pointer are independent: renaming the C++ method leaves the
    // registered name unchanged for whatever looks it up.
    registry.RegisterComponent<AmbianceSpecialColor>("AmbianceSpecialColor").Method("Apply", &AmbianceSpecialColor::Apply);
    registry.RegisterComponent<AmbianceSpecialColorArray>("AmbianceSpecialColorArray")
        .Method("Apply", &AmbianceSpecialColorArray::Apply);
    // This component derives from engine::Component directly and has no Apply, so it exposes its
    // change handler instead.
    registry.RegisterComponent<AmbiantParticleColor>("AmbiantParticleColor")
        .Method("onAmbianceChange", &AmbiantParticleColor::onAmbianceChange);
    registry.RegisterComponent<AmbianceShow>("AmbianceShow")
        .Method("Apply", &AmbianceShow::Apply)
        .Method("DisableObject", &AmbianceShow::DisableObject);
    registry.RegisterComponent<AmbianceHide>("AmbianceHide").Method("Apply", &AmbianceHide::Apply);
}

}  // namespace game

/*
 * Fills one registry by calling the registration function of the engine, the toolkit and each game
 * module in turn. It has to run before assets are loaded through that registry, because a type
 * name in the data can be resolved only once it is registered.
 */
#include "game/GameTypes.h"

#include "engine/EngineTypes.h"
#include "engine/physics/Layers.h"
#include "engine/serial/TypeRegistry.h"
#include "game/ambiance/AmbianceTypes.h"
#include "game/app/AppTypes.h"
#include "game/meta/MetaTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/run/RunTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/track/TrackTypes.h"
#include "game/ui/UiScreenTypes.h"
#include "toolkit/ToolkitAudioTypes.h"
#include "toolkit/ToolkitTypes.h"

namespace game {

void RegisterAllTypes(engine::TypeRegistry& registry) {
    // The layers the track's data names: the character stands on "Ground" and turns at "Wall".
    engine::Layers::Declare("Ground");
    engine::Layers::Declare("Wall");
    // A new module's registration function needs a call in this list, or its types stay unknown to
    // the loader.
    engine::RegisterEngineTypes(registry);
    toolkit::RegisterToolkitTypes(registry);
    toolkit::RegisterToolkitAudioTypes(registry);
    RegisterAppTypes(registry);
    RegisterMetaTypes(registry);
    RegisterRunTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterTrackTypes(registry);
    RegisterAmbianceTypes(registry);
    RegisterUiScreenTypes(registry);
    RegisterServicesTypes(registry);
}

}  // namespace game

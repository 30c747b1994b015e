/*
 * Looks the run tuning up on first use and keeps it, so later calls skip the climb through the
 * parents.
 */
#include "game/run/CoreBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "game/run/CoreDef.h"
#include "game/run/CoreDefProvider.h"

namespace game {

const std::shared_ptr<CoreDef>& CoreBehaviour::GetCoreDefShared() {
    if (coreDef) return coreDef;
    CoreDefProvider* provider = HasOwner() ? Owner().GetComponentInParent<CoreDefProvider>(engine::Search{true, true}) : nullptr;
    if (provider)
        coreDef = provider->coreDef;
    else
        engine::Log::Warning("CoreBehaviour should be a child of its CoreDefProvider", this);
    // This is a reference to the member, so it is valid only while the component lives.
    return coreDef;
}

CoreDef* CoreBehaviour::GetCoreDef() { return GetCoreDefShared().get(); }

}  // namespace game

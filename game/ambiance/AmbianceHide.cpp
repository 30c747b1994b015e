/*
 * Switches the renderer on its own node by whether the ambiance in use, fire variant included,
 * lists this id. OnStart subscribes to ambiance changes after the base class has started.
 */
#include "game/ambiance/AmbianceHide.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/ambiance/AmbianceController.h"

namespace game {

void AmbianceHide::Visit(engine::FieldVisitor& v) {
    AmbianceSpecialBase::Visit(v);
    engine::Field(v, "id", id);
}

void AmbianceHide::OnStart() {
    AmbianceSpecialBase::OnStart();
    FollowAmbianceChanges();
}

void AmbianceHide::Apply() {
    auto* renderer = Owner().GetComponent<engine::MeshRenderer>();
    AmbianceController* controller = AmbianceController::Instance();
    const AmbianceDef* ambiance = controller ? controller->CurrentAmbianceToUse().get() : nullptr;
    // Without a renderer, controller or chosen ambiance, nothing is changed.
    if (!renderer || !ambiance) return;
    const auto& hidden = ambiance->hiddenElementsIds;
    renderer->SetEnabled(std::find(hidden.begin(), hidden.end(), id) == hidden.end());
}

}  // namespace game

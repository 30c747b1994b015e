/*
 * Shows or hides an element by whether the ambiance in use lists its id. Apply controls the node's
 * renderer if there is one, and otherwise, with randomShow, activates one child.
 */
#include "game/ambiance/AmbianceShow.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "game/ambiance/AmbianceController.h"

namespace game {

namespace {

bool Lists(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

void AmbianceShow::Visit(engine::FieldVisitor& v) {
    AmbianceSpecialBase::Visit(v);
    engine::Field(v, "id", id);
    engine::Field(v, "randomShow", randomShow);
}

void AmbianceShow::OnStart() {
    AmbianceSpecialBase::OnStart();
    FollowAmbianceChanges();
}

void AmbianceShow::Apply() {
    auto* renderer = Owner().GetComponent<engine::MeshRenderer>();
    AmbianceController* controller = AmbianceController::Instance();
    const AmbianceDef* ambiance = controller ? controller->CurrentAmbianceToUse().get() : nullptr;
    if ((renderer || randomShow) && ambiance) {
        const bool listed = Lists(ambiance->showElementsIds, id);
        // A renderer takes precedence: randomShow then has no effect and the children are left
        // alone.
        if (renderer) {
            renderer->SetEnabled(listed);
            return;
        }
        const std::vector<engine::Transform*>& children = GetTransform().Children();
        if (listed && !children.empty()) {
            const int k = engine::Random::Shared().Next(static_cast<int>(children.size()));
            // Every child is set on each draw, which also turns off the previous pick: with three
            // children and k = 1, only the second is active.
            for (int i = 0; i < static_cast<int>(children.size()); ++i) children[i]->Owner().SetActive(i == k);
            return;
        }
    }
    // Reached when no ambiance is set, the id is unlisted, or there is nothing to choose from.
    DisableObject();
}

void AmbianceShow::DisableObject() {
    // Copied, so the loop does not depend on the live child list while objects are deactivated.
    const std::vector<engine::Transform*> children = GetTransform().Children();
    for (engine::Transform* child : children) child->Owner().SetActive(false);
}

}  // namespace game

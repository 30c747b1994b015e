/*
 * Gathers the replacements in a copy of the renderer's material list and hands it back once, after
 * the loop. An id without a material abandons the whole batch, while a slot out of range is logged
 * and skipped so that the other entries still take effect.
 */
#include "game/ambiance/AmbianceSpecialColorArray.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/ambiance/AmbianceController.h"

namespace game {

void AmbianceSpecialColorArray::Visit(engine::FieldVisitor& v) {
    AmbianceSpecialBase::Visit(v);
    engine::Field(v, "ids", ids);
}

void AmbianceSpecialColorArray::Apply() {
    auto* renderer = Owner().GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    AmbianceController* controller = AmbianceController::Instance();
    std::vector<std::shared_ptr<engine::Material>> list = renderer->SharedMaterials();
    const int count = static_cast<int>(list.size());
    for (const MaterialOverride& o : ids) {
        std::shared_ptr<engine::Material> mat = controller ? controller->GetSpecialMat(o.specialMatId, false) : nullptr;
        if (!mat) {
            // Only this application stops: the renderer keeps what it had.
            engine::Log::Error("AmbianceSpecialColorArray failed to find special material id " + o.specialMatId, this);
            return;
        }
        // The list never grows here, so an index equal to the size is refused: with 2 materials,
        // index 2 is logged against a maximum of 1. When two entries name one slot, the later one
        // stays.
        if (o.rendererIdx >= 0 && o.rendererIdx < count)
            list[static_cast<std::size_t>(o.rendererIdx)] = std::move(mat);
        else
            engine::Log::Error("AmbianceSpecialColorArray failed to set material at index " + std::to_string(o.rendererIdx) +
                                   ", renderer max index is " + std::to_string(count - 1),
                               this);
    }
    renderer->SetSharedMaterials(std::move(list));
}

}  // namespace game

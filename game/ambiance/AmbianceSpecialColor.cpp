/*
 * Replaces one entry of the renderer's shared material list with the material the controller holds
 * under the id. CheckTemplate reports a bad id or slot in the data, and Apply tests the slot again
 * at run time. When the material cannot be found, the renderer keeps its list.
 */
#include "game/ambiance/AmbianceSpecialColor.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serial/Asset.h"
#include "game/ambiance/AmbianceController.h"

namespace game {

void AmbianceSpecialColor::Visit(engine::FieldVisitor& v) {
    AmbianceSpecialBase::Visit(v);
    engine::Field(v, "id", id);
    engine::Field(v, "matIdx", matIdx);
    engine::Field(v, "allowFlip", allowFlip);
}

void AmbianceSpecialColor::CheckTemplate(engine::AssetProblems& problems) const {
    if (id.empty()) problems.Fail("id", "expected a special material id such as \"ground\"");
    const auto* renderer = Owner().GetComponent<engine::MeshRenderer>();
    // Zero slots means either no renderer or one without materials, and the upper bound is then
    // not tested. With 3 materials, matIdx 2 passes and 3 is reported.
    const int slots = renderer ? static_cast<int>(renderer->SharedMaterials().size()) : 0;
    // A renderer without materials may receive its first one.
    if (matIdx < 0 || (slots > 0 && matIdx >= slots))
        problems.Fail("matIdx", "expected a slot from 0 to " + std::to_string(slots > 0 ? slots - 1 : 0) +
                                    " of the renderer's materials, got " + std::to_string(matIdx));
}

void AmbianceSpecialColor::Apply() {
    auto* renderer = Owner().GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    AmbianceController* controller = AmbianceController::Instance();
    std::shared_ptr<engine::Material> mat = controller ? controller->GetSpecialMat(id, allowFlip) : nullptr;
    if (!mat) {
        engine::Log::Error("AmbianceSpecialColor failed to find special material id " + id, this);
        return;
    }
    std::vector<std::shared_ptr<engine::Material>> list = renderer->SharedMaterials();
    if (matIdx < 0 || matIdx > static_cast<int>(list.size())) return;  // refused at load
    // An index equal to the size appends, so matIdx 0 fills an empty list; the test above keeps
    // any other index inside it.
    if (matIdx == static_cast<int>(list.size()))
        list.push_back(std::move(mat));
    else
        list[static_cast<std::size_t>(matIdx)] = std::move(mat);
    renderer->SetSharedMaterials(std::move(list));
}

}  // namespace game

/*
 * Copies a stored layer name and order onto the mesh renderer of the same object, at creation and
 * whenever Apply is called again.
 */
#include "toolkit/util/SortingLayer.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serial/FieldVisitor.h"

namespace toolkit {

void SortingLayer::Visit(engine::FieldVisitor& v) {
    // The quoted names identify the values in stored data, so renaming one loses touch with data
    // already saved.
    engine::Field(v, "SortingLayerName", SortingLayerName);
    engine::Field(v, "SortingOrder", SortingOrder);
}

void SortingLayer::OnCreate() { Apply(); }

void SortingLayer::Apply() {
    engine::MeshRenderer* renderer = Owner().GetComponent<engine::MeshRenderer>();
    if (!renderer) {
        engine::Log::Warning("SortingLayer has no MeshRenderer on its object", this);
        return;
    }
    renderer->sortingLayerName = SortingLayerName;
    renderer->sortingOrder = SortingOrder;
}

}  // namespace toolkit

/*
 * Tracks whether a pick-up zone is active and swaps its ground material to match.
 */
#include "game/track/ConutinuePickUpZone.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serial/FieldVisitor.h"

namespace game {

void ConutinuePickUpZone::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "typeItem", typeItem);
    engine::Field(v, "mesh", mesh);
    engine::Field(v, "normMat", normMat);
    engine::Field(v, "activeMat", activeMat);
}

void ConutinuePickUpZone::ActiveZone(bool active) {
    // Set before the mesh test, so a zone without a mesh still changes state. A missing material
    // leaves the current one on.
    zoneActive_ = active;
    if (!mesh) return;
    if (const auto& material = active ? activeMat : normMat) mesh->SetSharedMaterial(material);
}

}  // namespace game

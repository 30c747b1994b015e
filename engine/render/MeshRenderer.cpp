/*
 * Connects an object to a mesh, named by a string, and to a list of material slots. Mesh data is
 * fetched from MeshFactory when first needed and gives the bounds. Slots start out holding shared
 * materials; OwnCopy swaps a slot's material for a clone and remembers it weakly, so later calls
 * can tell the clone from a shared asset.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/ActiveSet.h"
#include "engine/render/MeshFactory.h"
#include "engine/serial/Asset.h"

namespace engine {

void MeshRenderer::Visit(FieldVisitor& v) {
    Field(v, "mesh", mesh);
    Field(v, "materials", materials_);
    // "material" is the first slot, the short form for one material.
    std::shared_ptr<Material> first = SharedMaterial();
    // Runs after "materials", so when data gives both, this one decides slot 0. The comparison
    // below writes back only if the visitor changed the pointer.
    Field(v, "material", first);
    if (first != SharedMaterial()) {
        if (materials_.empty())
            materials_.push_back(std::move(first));
        else
            materials_.front() = std::move(first);
    }
    Field(v, "sortingLayerName", sortingLayerName);
    Field(v, "sortingOrder", sortingOrder);
    Field(v, "castShadows", castShadows);
    Field(v, "receiveShadows", receiveShadows);
}

void MeshRenderer::CheckTemplate(AssetProblems& problems) const {
    if (!MeshFactory::IsPrimitive(mesh))
        problems.Fail("mesh", "a built-in mesh (box, cylinder, sphere, capsule, plane, quad, torus), got '" + mesh + "'");
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
}

bool MeshRenderer::HasOwnCopy(std::size_t slot) const {
    if (slot >= materials_.size() || !materials_[slot]) return false;
    const auto& own = *ownCopies_;
    // Compares the material itself, not the slot, so putting a shared material back into the slot
    // makes this false again.
    return std::any_of(own.begin(), own.end(), [&](const auto& w) { return w.lock() == materials_[slot]; });
}

std::shared_ptr<Material>& MeshRenderer::OwnCopy(std::size_t slot) {
    std::shared_ptr<Material>& m = materials_[slot];
    // The slot must exist. A copy made earlier is returned as it is, which keeps changes made to
    // it.
    if (HasOwnCopy(slot)) return m;
    m = m ? m->Clone() : std::make_shared<Material>("Standard", "Default-Material (Instance)");
    // Drops entries whose material is gone, so the list does not grow with each replaced copy.
    std::erase_if(*ownCopies_, [](const auto& w) { return w.expired(); });
    ownCopies_->push_back(m);
    return m;
}

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
    // Adds an empty slot for OwnCopy to fill; GetMaterials adds none and returns an empty list
    // instead.
    if (materials_.empty()) materials_.emplace_back();
    return OwnCopy(0);
}

std::vector<std::shared_ptr<Material>> MeshRenderer::GetMaterials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) OwnCopy(i);
    return materials_;
}

std::shared_ptr<const Mesh> MeshRenderer::MeshData() const {
    // The mesh field is public and may change at any time, so the cached mesh's name is checked on
    // each call.
    if (!*meshCache_ || (*meshCache_)->name != mesh) *meshCache_ = MeshFactory::Get(mesh);
    return *meshCache_;
}

Aabb MeshRenderer::LocalBounds() const { return MeshData()->bounds; }

Aabb MeshRenderer::WorldBounds() const { return LocalBounds().Transformed(GetTransform().LocalToWorld()); }

std::vector<MeshRenderer*> MeshRenderer::Active(const Scene* scene) { return ActiveSet<MeshRenderer>::InScene(scene); }

void MeshRenderer::OnEnable() { ActiveSet<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { ActiveSet<MeshRenderer>::Remove(this); }

}  // namespace engine

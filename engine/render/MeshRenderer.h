#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Aabb.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ResetOnCopy.h"

namespace engine {

// Draws a mesh with one material per sub-mesh (our primitives have one).
// Shared materials are the assets as loaded: changing one changes every
// renderer using it. GetMaterial() gives this renderer its own copy, made on
// first use and kept, for run-time changes that must stay local.
// Data: {"type": "MeshRenderer", "mesh": "cylinder", "material": "@materials/gold"}
// ("materials": [...] for several).
class MeshRenderer : public Component {
public:
    std::string mesh = "box";  // a MeshFactory primitive
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool castShadows = true;
    bool receiveShadows = true;

    void Visit(FieldVisitor& v) override;
    void CheckTemplate(AssetProblems& problems) const override;

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    std::shared_ptr<Material> SharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of the first material (a default material when
    // it has none); the same copy on every later call.
    std::shared_ptr<Material> GetMaterial();
    // Own copies of every slot.
    std::vector<std::shared_ptr<Material>> GetMaterials();
    bool HasOwnCopy(std::size_t slot) const;

    std::shared_ptr<const Mesh> MeshData() const;
    // The mesh's box in the object's space, and around it in the world.
    Aabb LocalBounds() const;
    Aabb WorldBounds() const;

    // Renderers active and enabled in a scene (the active one by default).
    static std::vector<MeshRenderer*> Active(const Scene* scene = nullptr);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material>& OwnCopy(std::size_t slot);

    std::vector<std::shared_ptr<Material>> materials_;
    // Copies this renderer made; a copy of the renderer starts with none and
    // so shares them until it makes its own.
    ResetOnCopy<std::vector<std::weak_ptr<Material>>> ownCopies_;
    mutable ResetOnCopy<std::shared_ptr<const Mesh>> meshCache_;
};

}  // namespace engine

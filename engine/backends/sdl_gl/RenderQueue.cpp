/*
 * Turns a list of mesh renderers into instanced draw batches, for a camera view or for shadow
 * casters. Collect culls each renderer and puts its matrices in scratch_; the builders then sort
 * the items, and Emit copies the matrices to instances_ in that order, merging equal neighbours.
 * Both builders clear and refill the same lists, so the result of one must be used before the
 * other runs on the same queue.
 */
#include "engine/backends/sdl_gl/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/backends/sdl_gl/SortingLayers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// Build culls with the matrix and the layers; eye and forward serve to order the transparent
// items.
RenderView RenderView::FromCamera(const Camera& camera, LayerMask layers) {
    RenderView v;
    v.viewProjection = camera.ViewProjectionMatrix();
    v.eye = camera.GetTransform().Position();
    v.forward = camera.GetTransform().Forward();
    v.layers = layers;
    return v;
}

bool RenderQueue::Collect(const MeshRenderer& renderer, const Frustum& volume, LayerMask layers, Item& item) {
    ++stats_.considered;
    const Mesh* mesh = renderer.MeshData().get();
    // Missing or empty meshes count as considered but not as culled.
    if (!mesh || mesh->indices.empty()) return false;
    if (!layers.Contains(renderer.Owner().Layer())) {
        ++stats_.culled;
        return false;
    }
    const glm::mat4& model = renderer.GetTransform().LocalToWorld();
    const Aabb world = mesh->bounds.Transformed(model);
    if (!volume.Intersects(world)) {
        ++stats_.culled;
        return false;
    }
    // A flattened object (a scale of 0) shows nothing and has no normals.
    const glm::mat3 linear(model);
    const float det = glm::determinant(linear);
    // The inverse below needs a determinant away from zero. A uniform scale of 0.00005 gives about
    // 1.25e-13 and is dropped too.
    if (std::fabs(det) < 1e-12f) return false;

    const Material* material = renderer.SharedMaterial().get();
    // Surface parameters are worked out once per distinct material in a build; a null material
    // gets an entry as well.
    auto found = std::find_if(surfaces_.begin(), surfaces_.end(), [&](const auto& s) { return s.first == material; });
    if (found == surfaces_.end()) {
        surfaces_.emplace_back(material, SurfaceParams::From(material));
        found = surfaces_.end() - 1;
    }
    item.mesh = mesh;
    item.material = material;
    item.surface = nullptr;  // set once surfaces_ stops growing
    item.sortingRank = SortingLayers::Rank(renderer.sortingLayerName);
    item.sortingOrder = renderer.sortingOrder;
    item.receiveShadows = renderer.receiveShadows;
    // A negative determinant, as from a scale of (-1, 1, 1), flips the winding of the triangles,
    // so such instances go into batches of their own.
    item.mirrored = det < 0.0f;
    item.distance = 0.0f;
    item.bottom = world.min.y;
    item.source = static_cast<std::uint32_t>(scratch_.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // multiplies a normal's x by 0.5.
    scratch_.push_back({model, glm::transpose(glm::inverse(linear))});
    return true;
}

void RenderQueue::Emit(std::vector<Item>& items, std::vector<DrawBatch>& out, bool mergeByMeshOnly) {
    for (const Item& item : items) {
        // Only the newest batch can take an item, so the sort decides how much merges: meshes A,
        // A, B give two batches starting at instances 0 and 2, while A, B, A gives three.
        DrawBatch* last = out.empty() ? nullptr : &out.back();
        const bool same = last && last->mesh == item.mesh && last->sortingRank == item.sortingRank &&
                          last->sortingOrder == item.sortingOrder && last->mirrored == item.mirrored &&
                          (mergeByMeshOnly || (last->material == item.material &&
                                               last->receiveShadows == item.receiveShadows));
        if (!same) {
            DrawBatch b;
            b.mesh = item.mesh;
            b.material = item.material;
            if (item.surface) b.surface = *item.surface;
            b.sortingRank = item.sortingRank;
            b.sortingOrder = item.sortingOrder;
            b.receiveShadows = item.receiveShadows;
            b.mirrored = item.mirrored;
            b.firstInstance = static_cast<std::uint32_t>(instances_.size());
            out.push_back(b);
            last = &out.back();
        }
        instances_.push_back(scratch_[item.source]);
        ++last->instanceCount;
        ++stats_.drawn;
    }
}

void RenderQueue::Build(const std::vector<MeshRenderer*>& renderers, const RenderView& view) {
    opaque_.clear();
    transparent_.clear();
    instances_.clear();
    scratch_.clear();
    opaqueItems_.clear();
    transparentItems_.clear();
    surfaces_.clear();
    stats_ = {};
    const Frustum volume = Frustum::FromMatrix(view.viewProjection);

    std::vector<Item> all;
    all.reserve(renderers.size());
    for (const MeshRenderer* r : renderers) {
        Item item{};
        if (r && Collect(*r, volume, view.layers, item)) all.push_back(item);
    }
    for (Item& item : all) {
        // Collect entered the material of every item in the list, so the search finds a match and
        // surface is not null below.
        for (const auto& s : surfaces_)
            if (s.first == item.material) item.surface = &s.second;
        if (item.surface->transparent) {
            const glm::vec3 centre = item.mesh->bounds.Transformed(scratch_[item.source].model).Center();
            // Depth along the view direction, not straight-line distance: with forward (0, 0, -1),
            // a centre at (3, 0, -4) from the eye gets 4, not 5.
            item.distance = glm::dot(centre - view.eye, view.forward);
            transparentItems_.push_back(item);
        } else {
            opaqueItems_.push_back(item);
            if (item.receiveShadows) stats_.lowestReceiver = std::min(stats_.lowestReceiver, item.bottom);
        }
    }
    // Comparing the pointers serves to bring equal materials and meshes side by side for Emit.
    std::stable_sort(opaqueItems_.begin(), opaqueItems_.end(), [](const Item& a, const Item& b) {
        return std::tie(a.sortingRank, a.sortingOrder, a.material, a.mesh, a.receiveShadows, a.mirrored) <
               std::tie(b.sortingRank, b.sortingOrder, b.material, b.mesh, b.receiveShadows, b.mirrored);
    });
    std::stable_sort(transparentItems_.begin(), transparentItems_.end(), [](const Item& a, const Item& b) {
        if (a.sortingRank != b.sortingRank) return a.sortingRank < b.sortingRank;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        // Farther items come first so nearer ones blend over them; the stable sort keeps equal
        // distances in collection order.
        return a.distance > b.distance;
    });
    Emit(opaqueItems_, opaque_, false);
    Emit(transparentItems_, transparent_, false);
}

void RenderQueue::BuildShadowCasters(const std::vector<MeshRenderer*>& renderers, const Frustum& lightVolume,
                                     LayerMask layers) {
    opaque_.clear();
    transparent_.clear();
    instances_.clear();
    scratch_.clear();
    opaqueItems_.clear();
    surfaces_.clear();
    stats_ = {};
    for (const MeshRenderer* r : renderers) {
        if (!r || !r->castShadows) continue;
        Item item{};
        if (!Collect(*r, lightVolume, layers, item)) continue;
        // Blended surfaces (glass, particles) cast no shadow.
        for (const auto& s : surfaces_)
            if (s.first == item.material && s.second.transparent) item.mesh = nullptr;
        // A rejected item leaves its matrices in scratch_, but Emit copies only those of listed
        // items.
        if (!item.mesh) continue;
        // Swapped after Collect, so culling used the full mesh's bounds.
        if (item.mesh->shadowProxy) item.mesh = item.mesh->shadowProxy.get();
        // With material, rank and order levelled, casters merge by mesh and mirroring alone.
        item.material = nullptr;
        item.sortingRank = item.sortingOrder = 0;
        opaqueItems_.push_back(item);
    }
    std::stable_sort(opaqueItems_.begin(), opaqueItems_.end(),
                     [](const Item& a, const Item& b) { return std::tie(a.mesh, a.mirrored) < std::tie(b.mesh, b.mirrored); });
    Emit(opaqueItems_, opaque_, true);
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/backends/sdl_gl/SurfaceParams.h"
#include "engine/physics/Layers.h"
#include "engine/render/Frustum.h"

namespace engine {

class Camera;
class Material;
class MeshRenderer;
struct Mesh;

// Where a frame is seen from, as the queue needs it.
struct RenderView {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    LayerMask layers = LayerMask::Everything();  // object layers this view shows

    static RenderView FromCamera(const Camera& camera, LayerMask layers = LayerMask::Everything());
};

// One drawn copy of a mesh: its placement and the matrix for its normals.
struct DrawInstance {
    glm::mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
};

// Renderers that share a mesh, a material and the same sorting, drawn with
// one instanced call: instances [firstInstance, firstInstance + instanceCount).
struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    SurfaceParams surface;
    int sortingRank = 0;   // SortingLayers::Rank of the renderers' sorting layer
    int sortingOrder = 0;
    bool receiveShadows = true;
    bool mirrored = false;  // placed with a negative scale: its triangles wind the other way
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

// Turns the enabled renderers into what a frame draws: renderers outside the
// view or on a hidden layer are left out, the rest grouped into batches.
//   opaque       by sorting layer and order, then by material and mesh so that
//                everything sharing a material goes in as few calls as it can
//   transparent  by sorting layer and order, then back to front; neighbours
//                that share a mesh and material merge, which keeps the order
// Renderers whose mesh has no triangles (an unknown model) draw nothing.
class RenderQueue {
public:
    struct Stats {
        int considered = 0;  // renderers looked at
        int culled = 0;      // outside the view or on a hidden layer
        int drawn = 0;       // instances in the batches
        // The lowest point of the opaque meshes drawn that receive shadows
        // (+infinity without any): no shadow needs to reach below it.
        float lowestReceiver = std::numeric_limits<float>::infinity();
    };

    void Build(const std::vector<MeshRenderer*>& renderers, const RenderView& view);
    // Shadow casters seen from a light: opaque renderers with castShadows,
    // batched by mesh alone (depth needs no material). Fills Opaque().
    void BuildShadowCasters(const std::vector<MeshRenderer*>& renderers, const Frustum& lightVolume,
                            LayerMask layers = LayerMask::Everything());

    const std::vector<DrawBatch>& Opaque() const { return opaque_; }
    const std::vector<DrawBatch>& Transparent() const { return transparent_; }
    const std::vector<DrawInstance>& Instances() const { return instances_; }
    const Stats& GetStats() const { return stats_; }

private:
    struct Item {
        const Mesh* mesh;
        const Material* material;
        const SurfaceParams* surface;
        int sortingRank, sortingOrder;
        bool receiveShadows;
        bool mirrored;
        float distance;
        float bottom;  // lowest world height of its bounds
        std::uint32_t source;  // index into scratch_
    };
    bool Collect(const MeshRenderer& renderer, const Frustum& volume, LayerMask layers, Item& item);
    void Emit(std::vector<Item>& items, std::vector<DrawBatch>& out, bool mergeByMeshOnly);

    std::vector<DrawBatch> opaque_, transparent_;
    std::vector<DrawInstance> instances_;
    std::vector<DrawInstance> scratch_;
    std::vector<Item> opaqueItems_, transparentItems_;
    std::vector<std::pair<const Material*, SurfaceParams>> surfaces_;
    Stats stats_;
};

}  // namespace engine

#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

// The built-in primitives, made on the CPU so that bounds, culling and the
// headless game need no window. Sizes (centred on the origin):
//   box       1 x 1 x 1
//   sphere    diameter 1
//   cylinder  diameter 1, height 2 along Y, capped
//   capsule   diameter 1, height 2 along Y (hemispherical ends)
//   plane     10 x 10 on XZ, facing +Y, 10 x 10 cells
//   quad      1 x 1 on XY, facing -Z (towards a camera looking along +Z)
//   torus     outer diameter 1 on XZ, tube diameter 0.3, axis Y
class MeshFactory {
public:
    static bool IsPrimitive(std::string_view name);
    // A new mesh. Any other name (a model path) gives an empty mesh whose
    // bounds are the unit box, with a warning once per name.
    static Mesh Create(std::string_view name);
    // Shared, made once per name: what renderers hold.
    static std::shared_ptr<const Mesh> Get(std::string_view name);
};

}  // namespace engine

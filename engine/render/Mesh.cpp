/*
 * Fits the bounds around the positions, starting from a real vertex so the origin is not included
 * by accident.
 */
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    bounds = {positions.front(), positions.front()};
    for (const glm::vec3& p : positions) bounds.Encapsulate(p);
}

}  // namespace engine

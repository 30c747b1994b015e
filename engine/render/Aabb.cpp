#include "engine/render/Aabb.h"

#include <cmath>

namespace engine {

bool Aabb::Contains(const glm::vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

bool Aabb::Intersects(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
}

void Aabb::Encapsulate(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

Aabb Aabb::Transformed(const glm::mat4& m) const {
    // Centre moved as a point, extents by the absolute linear part: the same
    // box as the eight corners give, without looping over them.
    const glm::vec3 center = glm::vec3(m * glm::vec4(Center(), 1.0f));
    const glm::vec3 e = Extents();
    glm::vec3 extents(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        extents += glm::abs(glm::vec3(m[axis])) * e[axis];
    return {center - extents, center + extents};
}

}  // namespace engine

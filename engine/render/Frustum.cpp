/*
 * Builds six inward-facing planes from a clip matrix and tests boxes and points against them; one
 * negative result rejects, and touching a plane counts as inside.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
    // Rows of the matrix (glm stores columns).
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum f;
    // The clip limit x >= -w is the same as (row3 + row0) dotted with the point being >= 0, and
    // the other five follow alike.
    f.planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (glm::vec4& p : f.planes_) {
        const float length = glm::length(glm::vec3(p));
        // Scales d with the normal, so the tests measure distance; a zero normal is skipped to
        // avoid dividing by zero.
        if (length > 0.0f) p /= length;
    }
    return f;
}

bool Frustum::Intersects(const Aabb& box) const {
    for (const glm::vec4& p : planes_) {
        // The corner furthest along the plane's normal.
        const glm::vec3 n(p);
        const glm::vec3 corner(n.x >= 0 ? box.max.x : box.min.x, n.y >= 0 ? box.max.y : box.min.y,
                               n.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(n, corner) + p.w < 0.0f) return false;
    }
    return true;
}

bool Frustum::Contains(const glm::vec3& point) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), point) + p.w < 0.0f) return false;
    return true;
}

}  // namespace engine

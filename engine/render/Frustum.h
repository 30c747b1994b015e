#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/render/Aabb.h"

namespace engine {

// The six planes of a view volume, for culling what a camera cannot see.
class Frustum {
public:
    // Planes of an OpenGL-style clip volume (-w <= x, y, z <= w), taken from
    // a view-projection matrix; world-space planes for Camera's matrices.
    static Frustum FromMatrix(const glm::mat4& viewProjection);

    // False only when the box lies wholly outside one plane; boxes near a
    // corner may pass though outside, which is safe for culling.
    bool Intersects(const Aabb& box) const;
    bool Contains(const glm::vec3& point) const;

    // (normal, d) with normal pointing inside: inside when dot(n, p) + d >= 0.
    // Order: left, right, bottom, top, near, far.
    const std::array<glm::vec4, 6>& Planes() const { return planes_; }

private:
    std::array<glm::vec4, 6> planes_{};
};

}  // namespace engine

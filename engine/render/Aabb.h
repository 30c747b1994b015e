#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box in some space, by its corners.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    static Aabb FromCenterSize(const glm::vec3& center, const glm::vec3& size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }

    bool Contains(const glm::vec3& p) const;
    bool Intersects(const Aabb& other) const;
    void Encapsulate(const glm::vec3& p);
    // The box around this one once moved by `m` (all eight corners).
    Aabb Transformed(const glm::mat4& m) const;

    bool operator==(const Aabb&) const = default;
};

}  // namespace engine

#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned rectangle by its corners, y up.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static Rect FromPositionSize(const glm::vec2& position, const glm::vec2& size) { return {position, position + size}; }

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    // Edges included.
    bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    // Whether they share some area (touching edges do not count).
    bool Overlaps(const Rect& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }

    bool operator==(const Rect&) const = default;
};

}  // namespace engine

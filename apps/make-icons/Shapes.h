#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

// Signed distances of simple shapes (negative inside), in icon units, and
// the ways to combine them.
namespace app::icons::shapes {

inline float Circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

// A box of half size `half` with corners rounded by `radius`.
inline float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius = 0.0f) {
    const glm::vec2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A line from a to b with round ends, `radius` thick each side.
inline float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

// A closed polygon, its corners in order either way round.
inline float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

// A ring of radius `radius`, `thickness` wide each side.
inline float Ring(glm::vec2 p, glm::vec2 centre, float radius, float thickness) {
    return std::fabs(glm::length(p - centre) - radius) - thickness;
}

// Turns a point about the origin by `degrees` (counter-clockwise turns the shape clockwise).
inline glm::vec2 Turn(glm::vec2 p, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// An arc of a ring with round ends: centred on the direction `facing`
// (degrees, 0 = up, clockwise), spanning `aperture` degrees each side.
inline float Arc(glm::vec2 p, glm::vec2 centre, float facing, float aperture, float radius, float thickness) {
    glm::vec2 q = Turn(p - centre, facing);  // the arc's middle now points up
    q.x = std::fabs(q.x);
    const float a = glm::radians(aperture);
    const glm::vec2 sc(std::sin(a), std::cos(a));
    const float d = sc.y * q.x > sc.x * q.y ? glm::length(q - sc * radius) : std::fabs(glm::length(q) - radius);
    return d - thickness;
}

// A star of `points` points between the two radii, the first pointing up.
inline std::vector<glm::vec2> StarPoints(glm::vec2 centre, float outer, float inner, int points) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = glm::radians(180.0f * static_cast<float>(i) / static_cast<float>(points));
        const float r = i % 2 ? inner : outer;
        v.push_back(centre + glm::vec2(std::sin(a), std::cos(a)) * r);
    }
    return v;
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Cut(float a, float b) { return std::max(a, -b); }  // a without b
inline float Both(float a, float b) { return std::max(a, b); }
// Rounds a shape's corners by growing it.
inline float Grow(float d, float by) { return d - by; }
// The outline of a shape, `width` each side of its edge.
inline float Stroke(float d, float width) { return std::fabs(d) - width; }

}  // namespace app::icons::shapes

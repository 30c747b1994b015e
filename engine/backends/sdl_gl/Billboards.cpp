/*
 * Turns particles into camera-facing quads appended to a QuadBatch, all of one call sharing a
 * texture and a shape number.
 */
#include "engine/backends/sdl_gl/Billboards.h"

#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void Billboards::Add(QuadBatch& out, const std::vector<Particle>& particles, const glm::vec3& cameraRight,
                     const glm::vec3& cameraUp, const glm::vec4& tint, std::string_view texture, ParticleSpot spot) {
    if (particles.empty()) return;
    out.Use(QuadMode::Particle, texture);
    const glm::vec4 style(static_cast<float>(spot), 0.0f, 0.0f, 0.0f);
    // Same corner order as `corners` below: v is 1 at the bottom and 0 at the top.
    const glm::vec2 uvs[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    for (const Particle& p : particles) {
        // A particle of zero or negative size adds no quad.
        if (p.size <= 0.0f) continue;
        glm::vec3 r = cameraRight * (0.5f * p.size), u = cameraUp * (0.5f * p.size);
        if (p.rotation != 0.0f) {
            const float a = p.rotation * MathUtil::kDeg2Rad, c = std::cos(a), s = std::sin(a);
            // Turns counter-clockwise as the camera sees it: at 90 degrees r becomes u and u
            // becomes -r. The old r is still needed for u, hence the temporary.
            const glm::vec3 turnedR = r * c + u * s;
            u = u * c - r * s;
            r = turnedR;
        }
        const glm::vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
        const glm::vec4 color = p.color * tint;
        QuadVertex quad[4];
        for (int i = 0; i < 4; ++i) {
            quad[i].position = corners[i];
            quad[i].uv = uvs[i];
            quad[i].color = color;
            quad[i].style = style;
        }
        out.AddQuad(quad);
    }
}

}  // namespace engine

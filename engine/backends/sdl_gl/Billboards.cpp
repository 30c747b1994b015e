#include "engine/backends/sdl_gl/Billboards.h"

#include "engine/render/ParticleSystem.h"

namespace engine {

void Billboards::Add(QuadBatch& out, const std::vector<Particle>& particles, const glm::vec3& cameraRight,
                     const glm::vec3& cameraUp, const glm::vec4& tint, std::string_view texture) {
    if (particles.empty()) return;
    out.Use(QuadMode::Particle, texture);
    for (const Particle& p : particles) {
        if (p.size <= 0.0f) continue;
        const glm::vec3 r = cameraRight * (0.5f * p.size), u = cameraUp * (0.5f * p.size);
        const glm::vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
        out.AddQuad(corners, {0.0f, 1.0f}, {1.0f, 0.0f}, p.color * tint);
    }
}

}  // namespace engine

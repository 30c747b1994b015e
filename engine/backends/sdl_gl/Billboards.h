#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/backends/sdl_gl/QuadBatch.h"

namespace engine {

struct Particle;
enum class ParticleSpot;

// Particles as squares that always face the camera: each particle a quad of
// its size around its position, spanned by the camera's right and up and
// turned by its rotation. Untextured, the spot's shape is drawn by the
// particle shader (its number in the style's x).
class Billboards {
public:
    static void Add(QuadBatch& out, const std::vector<Particle>& particles, const glm::vec3& cameraRight,
                    const glm::vec3& cameraUp, const glm::vec4& tint, std::string_view texture = {},
                    ParticleSpot spot = {});
};

}  // namespace engine

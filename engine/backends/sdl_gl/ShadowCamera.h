#pragma once

#include <array>

#include <glm/glm.hpp>

namespace engine {

class Camera;

// The light's side of shadow mapping: an orthographic view along a
// directional light that holds the part of the camera's view where shadows
// show, and reaches back toward the light for the objects that cast them.
struct ShadowCamera {
    glm::mat4 viewProjection{1.0f};  // world to the shadow map's clip space
    float texelWorldSize = 0.0f;     // one shadow-map texel, in world units

    // Around the points to cover (the corners of the camera's view up to the
    // shadow distance): a volume as wide as their bounding sphere, so its size
    // does not change as the camera turns, moved in whole texels of a map
    // `mapSize` wide, so shadow edges do not crawl as the camera moves.
    static ShadowCamera Fit(const std::array<glm::vec3, 8>& corners, const glm::vec3& lightDirection,
                            float casterReach, int mapSize);
    // The box around the part of a view (its eight corners, as ViewCorners
    // gives them) that lies at or above the height `lowest`: a camera looking
    // down at the track sees far below the ground at the far end of its view,
    // where nothing receives a shadow. The corners come back unchanged when
    // none of them, or all of them, lie below that height.
    static std::array<glm::vec3, 8> AboveHeight(const std::array<glm::vec3, 8>& corners, float lowest);
    // The corners of a camera's view from its near plane to `distance`.
    static std::array<glm::vec3, 8> ViewCorners(const Camera& camera, float distance);
};

}  // namespace engine

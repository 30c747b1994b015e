#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

// Where the renderer's shaders read their textures, written once more in C++
// for the tools that paint those textures. GlShaders holds the same formulas.
namespace engine::uv {

constexpr float kPi = 3.14159265358979f;

// The sky panorama is equirectangular, 2:1. Its centre column (u = 0.5) looks
// along +Z, the way the run starts; u grows turning right, toward +X at 0.75;
// the left and right edges meet behind (-Z). v = 0 (the image's top row) is
// the zenith, v = 0.5 the horizon, v = 1 the nadir.
inline glm::vec2 Panorama(const glm::vec3& direction) {
    const glm::vec3 d = glm::normalize(direction);
    return {0.5f + std::atan2(d.x, d.z) / (2.0f * kPi), std::acos(std::clamp(d.y, -1.0f, 1.0f)) / kPi};
}

// The direction a panorama texel shows: the inverse of Panorama().
inline glm::vec3 PanoramaDirection(const glm::vec2& uv) {
    const float azimuth = (uv.x - 0.5f) * 2.0f * kPi;  // 0 ahead, positive to the right
    const float polar = uv.y * kPi;                     // 0 overhead
    return {std::sin(polar) * std::sin(azimuth), std::cos(polar), std::sin(polar) * std::cos(azimuth)};
}

// How much of the fog colour covers the sky at a direction's height `up`
// (its y, -1..1): all of it on the horizon and just below, where the fogged
// track ends, none from about 14 degrees up. Below, the panorama's lower
// half comes back by about 20 degrees down, beside the track.
inline float SkyHaze(float up) {
    const float t = up >= 0.0f ? 1.0f - std::clamp(up * 4.0f, 0.0f, 1.0f)
                               : 1.0f - std::clamp((-up - 0.05f) * 3.3f, 0.0f, 1.0f);
    return t * t;
}

// A surface mapped by world position, for materials with the _WORLDUV
// keyword: each face is projected along the axis its normal is closest to,
// so one material tiles at the same density on boxes of every size. Tops read
// x and z; side faces read across and down (-y), so an image's top stays up.
// Then the material's texture scale (xy) and offset (zw).
inline glm::vec2 World(const glm::vec3& position, const glm::vec3& normal, const glm::vec4& uvTransform) {
    const glm::vec3 a = glm::abs(normal);
    glm::vec2 base;
    if (a.y >= a.x && a.y >= a.z)
        base = {position.x, position.z};
    else if (a.x >= a.z)
        base = {position.z, -position.y};
    else
        base = {position.x, -position.y};
    return base * glm::vec2(uvTransform.x, uvTransform.y) + glm::vec2(uvTransform.z, uvTransform.w);
}

}  // namespace engine::uv

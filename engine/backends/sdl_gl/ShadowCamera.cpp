/*
 * Builds the orthographic world-to-clip matrix of a directional light's shadow map from eight
 * points that bound the area to cover. ViewCorners turns a camera's view into those points,
 * AboveHeight can shrink them to a box over a given height, and Fit wraps them in a volume snapped
 * to texels. AboveHeight finds edges by the corner order that ViewCorners writes, while Fit takes
 * the points in any order.
 */
#include "engine/backends/sdl_gl/ShadowCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Camera.h"

namespace engine {

ShadowCamera ShadowCamera::Fit(const std::array<glm::vec3, 8>& corners, const glm::vec3& lightDirection,
                               float casterReach, int mapSize) {
    // The direction must not be zero, since normalizing divides by its length.
    const glm::vec3 forward = glm::normalize(lightDirection);
    // Any up that is not along the light.
    const glm::vec3 helper = std::fabs(forward.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 right = glm::normalize(glm::cross(helper, forward));
    const glm::vec3 up = glm::cross(forward, right);

    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners) centre += c;
    centre /= static_cast<float>(corners.size());
    float radius = 0.0f;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    // Keeps the divisions by radius and texel size finite when all corners coincide.
    radius = std::max(radius, 1e-3f);

    ShadowCamera out;
    const float size = std::max(mapSize, 1);
    out.texelWorldSize = 2.0f * radius / size;
    // The centre across the light, in whole texels.
    glm::vec2 across(glm::dot(centre, right), glm::dot(centre, up));
    // With texels of 0.1, a centre at 3.27 moves to 3.2.
    across = glm::floor(across / out.texelWorldSize) * out.texelWorldSize;
    const float depth = glm::dot(centre, forward);
    // Only the near side grows by casterReach, toward the light.
    const float nearDepth = depth - radius - casterReach, farDepth = depth + radius;

    // Rows of the light's basis, then scale and shift into -1..1 on each axis.
    glm::mat4 m(1.0f);
    const float sx = 1.0f / radius, sz = 2.0f / (farDepth - nearDepth);
    for (int col = 0; col < 3; ++col) {
        m[col][0] = right[col] * sx;
        m[col][1] = up[col] * sx;
        m[col][2] = forward[col] * sz;
        m[col][3] = 0.0f;
    }
    m[3][0] = -across.x * sx;
    m[3][1] = -across.y * sx;
    // Sends nearDepth to -1 and farDepth to 1.
    m[3][2] = -nearDepth * sz - 1.0f;
    m[3][3] = 1.0f;
    out.viewProjection = m;
    return out;
}

std::array<glm::vec3, 8> ShadowCamera::AboveHeight(const std::array<glm::vec3, 8>& corners, float lowest) {
    // Corners are numbered x + 2y + 4z over the view's axes: an edge joins two
    // numbers one bit apart.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    bool any = false, cut = false;
    const auto add = [&](const glm::vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        any = true;
    };
    for (const glm::vec3& c : corners) {
        if (c.y >= lowest)
            add(c);
        else
            cut = true;
    }
    if (!cut) return corners;
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4}) {
            // Visits each of the 12 edges once, from its lower-numbered end.
            if (i & bit) continue;
            const glm::vec3 &a = corners[static_cast<std::size_t>(i)], &b = corners[static_cast<std::size_t>(i | bit)];
            // Skipping edges that do not cross also keeps the divisor below non-zero.
            if ((a.y < lowest) == (b.y < lowest)) continue;
            const float t = (lowest - a.y) / (b.y - a.y);
            add(glm::vec3(glm::mix(a.x, b.x, t), lowest, glm::mix(a.z, b.z, t)));
        }
    if (!any) return corners;
    std::array<glm::vec3, 8> out;
    for (int i = 0; i < 8; ++i)
        out[static_cast<std::size_t>(i)] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    return out;
}

std::array<glm::vec3, 8> ShadowCamera::ViewCorners(const Camera& camera, float distance) {
    const float nearZ = camera.nearClip, farZ = std::max(distance, camera.nearClip + 1e-3f);
    std::array<glm::vec3, 8> out;
    int i = 0;
    // With x innermost, the index comes out as x + 2y + 4z.
    for (float z : {nearZ, farZ})
        for (float y : {0.0f, 1.0f})
            for (float x : {0.0f, 1.0f}) out[i++] = camera.ViewportToWorldPoint({x, y, z});
    return out;
}

}  // namespace engine

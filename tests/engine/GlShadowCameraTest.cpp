#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/backends/sdl_gl/ShadowCamera.h"

using namespace engine;

namespace {

std::array<glm::vec3, 8> Box(const glm::vec3& lo, const glm::vec3& hi) {
    std::array<glm::vec3, 8> out;
    for (int i = 0; i < 8; ++i)
        out[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    return out;
}

glm::vec3 Project(const ShadowCamera& s, const glm::vec3& p) {
    const glm::vec4 clip = s.viewProjection * glm::vec4(p, 1.0f);
    return glm::vec3(clip) / clip.w;
}

TEST(GlShadowCameraTest, TheLightsViewHoldsTheCameraViewAndCastersTowardTheLight) {
    const glm::vec3 light = glm::normalize(glm::vec3(-0.32f, -0.77f, 0.55f));
    const auto corners = Box({-6, 0, 0}, {6, 8, 35});
    const ShadowCamera s = ShadowCamera::Fit(corners, light, 40.0f, 1024);
    for (const glm::vec3& c : corners) {
        const glm::vec3 p = Project(s, c);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(p[k], -1.0f - 1e-4f);
            EXPECT_LE(p[k], 1.0f + 1e-4f);
        }
    }
    // A tall caster up the light's way still lands in front of the far plane.
    const glm::vec3 caster = glm::vec3(0, 4, 17) - light * 30.0f;
    EXPECT_GE(Project(s, caster).z, -1.0f);
    // Nearer the light means less depth: that is what the depth test keeps.
    EXPECT_LT(Project(s, glm::vec3(0, 4, 17) - light).z, Project(s, glm::vec3(0, 4, 17)).z);
    EXPECT_GT(s.texelWorldSize, 0.0f);
}

TEST(GlShadowCameraTest, MovingTheViewShiftsTheMapByWholeTexels) {
    const glm::vec3 light = glm::normalize(glm::vec3(0.3f, -0.8f, 0.5f));
    const int size = 1024;
    const ShadowCamera a = ShadowCamera::Fit(Box({-6, 0, 0}, {6, 8, 35}), light, 40.0f, size);
    const glm::vec3 step(0.013f, 0.0f, 0.37f);
    const ShadowCamera b = ShadowCamera::Fit(Box(glm::vec3(-6, 0, 0) + step, glm::vec3(6, 8, 35) + step), light,
                                             40.0f, size);
    EXPECT_NEAR(a.texelWorldSize, b.texelWorldSize, 1e-5f);  // same size whatever the position
    // A fixed point moves across the map by a whole number of texels, so
    // shadow edges stay put on screen.
    const glm::vec3 point(1.0f, 0.0f, 12.0f);
    const glm::vec2 shift = (glm::vec2(Project(b, point)) - glm::vec2(Project(a, point))) * (size * 0.5f);
    EXPECT_NEAR(shift.x, std::round(shift.x), 2e-2f);
    EXPECT_NEAR(shift.y, std::round(shift.y), 2e-2f);
}

}  // namespace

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

namespace {

// A view like the game's: from 7.5 m up, looking down the track and under the
// ground at its far end.
std::array<glm::vec3, 8> LookingDown() {
    std::array<glm::vec3, 8> out;
    for (int i = 0; i < 8; ++i) {
        const float x = (i & 1) ? 1.0f : -1.0f, y = (i & 2) ? 1.0f : -1.0f;
        const bool far = (i & 4) != 0;
        out[static_cast<std::size_t>(i)] = far ? glm::vec3(11.0f * x, 7.5f - 16.0f + 18.0f * y, 30.0f)
                                              : glm::vec3(0.2f * x, 7.3f + 0.1f * y, 0.3f);
    }
    return out;
}

TEST(GlShadowCameraTest, AViewAboveOrBelowTheLowestHeightIsLeftAsItIs) {
    const auto box = Box({-6, 0, 0}, {6, 8, 35});
    for (float lowest : {-1.0f, 0.0f, 8.5f}) {
        SCOPED_TRACE(lowest);
        const auto out = ShadowCamera::AboveHeight(box, lowest);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], box[static_cast<std::size_t>(i)]);
    }
}

TEST(GlShadowCameraTest, AViewLookingDownIsCutAtTheGroundAndNeedsAFinerMap) {
    const auto view = LookingDown();
    const auto cut = ShadowCamera::AboveHeight(view, 0.0f);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& c : cut) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    EXPECT_FLOAT_EQ(lo.y, 0.0f);
    EXPECT_FLOAT_EQ(hi.y, 7.5f + 2.0f);  // the top of the far end stays
    EXPECT_FLOAT_EQ(hi.z, 30.0f);
    EXPECT_FLOAT_EQ(lo.x, -11.0f);
    // Every point of the view above the ground is still inside the light's view.
    const glm::vec3 light = glm::normalize(glm::vec3(-0.32f, -0.77f, 0.55f));
    const ShadowCamera whole = ShadowCamera::Fit(view, light, 40.0f, 1024);
    const ShadowCamera above = ShadowCamera::Fit(cut, light, 40.0f, 1024);
    EXPECT_LT(above.texelWorldSize, whole.texelWorldSize * 0.8f);
    for (const glm::vec3& p : {glm::vec3(11, 9.5f, 30), glm::vec3(-11, 0, 30), glm::vec3(0, 0, 12), glm::vec3(0, 7.3f, 0.3f)}) {
        const glm::vec3 q = Project(above, p);
        for (int k = 0; k < 2; ++k) EXPECT_LE(std::fabs(q[k]), 1.0f + 1e-4f) << p.x << " " << p.y << " " << p.z;
    }
}

}  // namespace

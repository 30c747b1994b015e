/*
 * Pins down where surface and sky pixels land in their textures, and which shader variant draws
 * them. The mapping functions are checked directly against values worked out by hand. The reading
 * of materials is checked by changing one Material a step at a time and reading its parameters
 * again, so the order of those calls matters. The last test walks every combination of variant
 * switches and holds the slot index against the generated shader source.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/backends/sdl_gl/GlShaders.h"
#include "engine/backends/sdl_gl/SurfaceParams.h"
#include "engine/backends/sdl_gl/SurfaceUv.h"
#include "engine/render/Material.h"

using namespace engine;

namespace {

// A failure is reported at these lines and not at the caller's, so the SCOPED_TRACE in the calling
// loops is what tells one case from another.
void ExpectNear(const glm::vec2& a, const glm::vec2& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST(GlSurfaceUvTest, ThePanoramaLooksAheadAtItsCentreWithTheZenithOnTop) {
    struct Case {
        const char* what;
        glm::vec3 direction;
        glm::vec2 uv;
    };
    // A full turn is 1 in u and straight up to straight down is 1 in v. A quarter turn right
    // therefore gives 0.5 + 90/360 = 0.75, and 45 degrees up gives 0.5 - 45/180 = 0.25. The last
    // direction has a length of about 2.83, so the mapping may not count on unit vectors.
    const std::vector<Case> cases = {
        {"ahead, on the horizon", {0, 0, 1}, {0.5f, 0.5f}},
        {"to the right", {1, 0, 0}, {0.75f, 0.5f}},
        {"to the left", {-1, 0, 0}, {0.25f, 0.5f}},
        {"overhead", {0, 1, 0}, {0.5f, 0.0f}},
        {"underfoot", {0, -1, 0}, {0.5f, 1.0f}},
        {"ahead, 45 degrees up (not normalised)", {0, 2, 2}, {0.5f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(uv::Panorama(c.direction), c.uv);
    }
    // Behind is the seam: both edges of the picture.
    const float behindLeft = uv::Panorama({-1e-4f, 0, -1}).x, behindRight = uv::Panorama({1e-4f, 0, -1}).x;
    // The two directions are about 0.0001 radians either side of straight back, which moves u by
    // under 0.00002, far inside the tolerance.
    EXPECT_NEAR(behindLeft, 0.0f, 1e-3f);
    EXPECT_NEAR(behindRight, 1.0f, 1e-3f);
}

TEST(GlSurfaceUvTest, APanoramaTexelShowsTheDirectionItIsLookedUpBy) {
    // The painting tool walks texels through PanoramaDirection; the sky looks
    // them up through Panorama: the two must agree everywhere but the poles.
    for (float u = 0.02f; u < 1.0f; u += 0.07f)
        for (float v = 0.03f; v < 1.0f; v += 0.06f) {
            SCOPED_TRACE(std::to_string(u) + ", " + std::to_string(v));
            const glm::vec3 d = uv::PanoramaDirection({u, v});
            EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f);
            // At a pole every u gives the same direction, so u could not be read back; v starts at
            // 0.03 and stays below 1 for that reason.
            ExpectNear(uv::Panorama(d), {u, v}, 1e-3f);
        }
}

TEST(GlSurfaceUvTest, HazeCoversTheHorizonAndClearsHigherUpAndFurtherDown) {
    // The fade is lopsided: haze is still full a little below the horizon, and the points where it
    // must be gone are 0.25 upwards but 0.4 downwards.
    EXPECT_FLOAT_EQ(uv::SkyHaze(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(uv::SkyHaze(-0.04f), 1.0f);  // where the far end of the track sits
    EXPECT_FLOAT_EQ(uv::SkyHaze(0.25f), 0.0f);
    EXPECT_FLOAT_EQ(uv::SkyHaze(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(uv::SkyHaze(-0.4f), 0.0f);
    EXPECT_FLOAT_EQ(uv::SkyHaze(-1.0f), 0.0f);
    // Monotonic away from the horizon both ways, so no band shows.
    for (float up = 0.01f; up <= 1.0f; up += 0.01f) {
        // Each sample is compared with its neighbour 0.01 nearer the horizon. Equal values pass,
        // as the haze is flat where it is full and where it is gone.
        EXPECT_LE(uv::SkyHaze(up), uv::SkyHaze(up - 0.01f)) << up;
        EXPECT_LE(uv::SkyHaze(-up), uv::SkyHaze(-up + 0.01f)) << -up;
    }
}

TEST(GlSurfaceUvTest, WorldMappingTilesBoxesOfEverySizeAtOneDensity) {
    // The first two numbers are repeats per metre, the last two an offset added afterwards. In the
    // final check a top face takes u from x and v from z: (1, 0, 2) gives 1 * 1 + 0.25 = 1.25 and
    // 2 * -1 + 0.5 = -1.5.
    const glm::vec4 scale{0.5f, 0.5f, 0, 0};  // one repeat every 2 m
    struct Face {
        const char* what;
        glm::vec3 normal;
        glm::vec3 a, b;  // two corners of the face, 4 m apart along its width
    };
    // The same face of a small box and of a long one: what counts is the
    // distance walked on the face, in repeats, whatever the box.
    const std::vector<Face> faces = {
        {"top", {0, 1, 0}, {-2, 1, 3}, {2, 1, 3}},
        {"top, along the run", {0, 1, 0}, {0, 1, 10}, {0, 1, 14}},
        {"side facing +x", {1, 0, 0}, {5, 0, 0}, {5, 0, 4}},
        {"side facing -z", {0, 0, -1}, {0, 2, -7}, {4, 2, -7}},
        {"wall, downward", {1, 0, 0}, {5, 4, 1}, {5, 0, 1}},
        {"slightly tilted ground", glm::normalize(glm::vec3(0.1f, 1, 0)), {0, 0, 0}, {4, 0, 0}},
    };
    // 4 m at 0.5 repeats per metre is 2 repeats. Only the length of the step is compared, so its
    // direction in the texture is left free here. The tilted ground still gives the full 2, as it
    // is mapped like a flat top.
    for (const Face& f : faces) {
        SCOPED_TRACE(f.what);
        const glm::vec2 from = uv::World(f.a, f.normal, scale), to = uv::World(f.b, f.normal, scale);
        EXPECT_NEAR(glm::length(to - from), 2.0f, 1e-5f);
    }
    // Side faces keep an image's top up: higher on the wall is lower v.
    EXPECT_LT(uv::World({5, 3, 0}, {1, 0, 0}, scale).y, uv::World({5, 1, 0}, {1, 0, 0}, scale).y);
    EXPECT_LT(uv::World({0, 3, 5}, {0, 0, 1}, scale).y, uv::World({0, 1, 5}, {0, 0, 1}, scale).y);
    // The offset slides it, and a mirrored scale mirrors it.
    ExpectNear(uv::World({1, 0, 2}, {0, 1, 0}, {1, -1, 0.25f, 0.5f}), {1.25f, -1.5f});
}

TEST(GlSurfaceUvTest, EmissionMapAndWorldMappingAreReadOffTheMaterial) {
    Material m("Standard");
    // The map counts only once the keyword is on and the emission colour is not black, so the
    // texture alone must change nothing.
    m.SetTexture("_EmissionMap", "textures/surface/neon_grid");
    EXPECT_EQ(SurfaceParams::From(&m).emissionMap, "") << "without _EMISSION";
    m.EnableKeyword("_EMISSION");
    EXPECT_EQ(SurfaceParams::From(&m).emissionMap, "") << "a black emission lights nothing";
    m.SetColor("_EmissionColor", {2, 0, 1.5f, 1});
    SurfaceParams p = SurfaceParams::From(&m);
    EXPECT_EQ(p.emissionMap, "textures/surface/neon_grid");
    // Emission passes through unclamped, 2 staying 2, and the colour's alpha is dropped.
    EXPECT_EQ(p.emission, glm::vec3(2, 0, 1.5f));
    EXPECT_TRUE(p.Textured()) << "an emission map alone is drawn per pixel";
    EXPECT_FALSE(p.worldUv);
    m.EnableKeyword("_WORLDUV");
    EXPECT_TRUE(SurfaceParams::From(&m).worldUv);

    Material plain("Standard");
    plain.SetColor({0.3f, 0.6f, 0.9f, 1});
    EXPECT_FALSE(SurfaceParams::From(&plain).Textured()) << "plain colours keep the per-vertex path";
    plain.SetMainTexture("textures/surface/sand");
    EXPECT_TRUE(SurfaceParams::From(&plain).Textured());
}

TEST(GlSurfaceUvTest, TheSkyReadsItsPanoramaAndTint) {
    EXPECT_EQ(SkyParams::From(nullptr).panorama, "");
    Material sky("Skybox");
    EXPECT_EQ(SkyParams::From(&sky).panorama, "") << "no texture: the gradient";
    sky.SetMainTexture("textures/sky/forest");
    SkyParams p = SkyParams::From(&sky);
    EXPECT_EQ(p.panorama, "textures/sky/forest");
    EXPECT_EQ(p.tint, glm::vec3(1.0f)) << "the default mid grey leaves the picture as painted";
    // The tint is the colour doubled, so 0.25 becomes 0.5 and 0.5 becomes 1, which leaves a
    // channel alone.
    sky.SetColor("_Tint", {0.25f, 0.5f, 0.5f, 1});
    EXPECT_EQ(SkyParams::From(&sky).tint, glm::vec3(0.5f, 1, 1));
    Material flat("Standard");  // an older sky: a colour for the gradient
    flat.SetColor({0.5f, 0.8f, 1, 1});
    EXPECT_EQ(SkyParams::From(&flat).panorama, "");
}

TEST(GlSurfaceUvTest, EverySurfaceProgramHasItsOwnSlotAndPlainOnesIgnoreTextureSwitches) {
    std::set<int> textured, plain;
    for (int bits = 0; bits < 32; ++bits) {
        const SurfaceVariantKey key{.lit = (bits & 1) != 0,
                                    .texture = (bits & 2) != 0,
                                    .shadows = (bits & 4) != 0,
                                    .emissionMap = (bits & 8) != 0,
                                    .worldUv = (bits & 16) != 0};
        const int index = key.Index();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, SurfaceVariantKey::kCount);
        (key.texture ? textured : plain).insert(index);
        const std::string source = GlShaders::Source(GlShaders::kSurfaceFragment, key);
        // An emission switch on an untextured key must come out as 0 in the source, since such a
        // key shares its slot with the one that has the switch off.
        const bool mapped = key.texture && key.emissionMap;
        EXPECT_NE(source.find(mapped ? "#define EMISSION_MAP 1" : "#define EMISSION_MAP 0"), std::string::npos);
    }
    // The sets drop duplicates. The 16 textured keys each keep a slot, while the 16 plain ones
    // must share 4: room for lit and shadows, but none for emissionMap and worldUv.
    EXPECT_EQ(textured.size(), 16u);
    EXPECT_EQ(plain.size(), 4u);
    for (int i : plain) EXPECT_EQ(textured.count(i), 0u);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshFactory.h"

using namespace engine;

namespace {

struct PrimitiveCase {
    const char* name;
    glm::vec3 size;  // of the bounds, centred on the origin
};

// Indices in range, unit normals, bounds of `size` about the origin, and every
// triangle with area and a winding that agrees with its normals.
void ExpectWellFormed(const Mesh& mesh, glm::vec3 size) {
    // A failed ASSERT leaves only this helper, so the caller goes on to its next shape. The order
    // matters: the triangle loop below indexes without checks and relies on the multiple of three,
    // the matching array sizes and the index range tested first.
    ASSERT_GT(mesh.TriangleCount(), 0u);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    ASSERT_EQ(mesh.normals.size(), mesh.VertexCount());
    ASSERT_EQ(mesh.uvs.size(), mesh.VertexCount());
    for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.VertexCount());
    for (const glm::vec3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-5f);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh.bounds.Size()[axis], size[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(mesh.bounds.Center()[axis], 0.0f, 1e-4f) << "axis " << axis;
    }
    // cross(b - a, c - a) points inwards: counter-clockwise on screen.
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[t]];
        const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
        const glm::vec3 d = mesh.positions[mesh.indices[t + 2]];
        // On round shapes the three corner normals differ, so their sum stands for the way the
        // whole triangle faces.
        const glm::vec3 n = mesh.normals[mesh.indices[t]] + mesh.normals[mesh.indices[t + 1]] +
                            mesh.normals[mesh.indices[t + 2]];
        const glm::vec3 cross = glm::cross(b - a, d - a);
        // The cross product is twice the triangle's area long; near zero means corners that
        // coincide or lie on one line, as can happen at the pole of a sphere.
        ASSERT_GT(glm::length(cross), 1e-7f) << "triangle " << t / 3;
        ASSERT_LT(glm::dot(cross, n), 0.0f) << "triangle " << t / 3;
    }
}

TEST(RenderMeshTest, PrimitivesAreWellFormedWithDocumentedSizes) {
    const std::vector<PrimitiveCase> cases = {
        {"box", {1, 1, 1}},     {"sphere", {1, 1, 1}}, {"cylinder", {1, 2, 1}}, {"capsule", {1, 2, 1}},
        {"plane", {10, 0, 10}}, {"quad", {1, 1, 0}},   {"torus", {1, 0.3f, 1}},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MeshFactory::IsPrimitive(c.name));
        ExpectWellFormed(MeshFactory::Create(c.name), c.size);
    }
}

// Round shapes cast with a coarser copy of themselves: the same shape and
// size, fewer triangles. Flat ones have nothing to save and cast themselves.
TEST(RenderMeshTest, RoundPrimitivesCastWithACoarserStandInOfTheSameShape) {
    const std::vector<PrimitiveCase> round = {
        {"sphere", {1, 1, 1}}, {"cylinder", {1, 2, 1}}, {"capsule", {1, 2, 1}}, {"torus", {1, 0.3f, 1}}};
    for (const PrimitiveCase& c : round) {
        SCOPED_TRACE(c.name);
        const Mesh mesh = MeshFactory::Create(c.name);
        ASSERT_NE(mesh.shadowProxy, nullptr);
        const Mesh& proxy = *mesh.shadowProxy;
        EXPECT_EQ(proxy.name, mesh.name);
        EXPECT_EQ(proxy.shadowProxy, nullptr);
        EXPECT_LT(proxy.TriangleCount(), mesh.TriangleCount());
        ExpectWellFormed(proxy, c.size);
    }
    for (const char* flat : {"box", "plane", "quad"}) EXPECT_EQ(MeshFactory::Create(flat).shadowProxy, nullptr) << flat;
}

TEST(RenderMeshTest, FacesTowardTheCameraAreCounterClockwiseOnScreen) {
    Input::Reset();
    Scene scene;
    auto* cam = scene.CreateObject("cam")->AddComponent<Camera>();
    const glm::vec3 eye(2, 3, -5);  // sees the -z, +x and +y faces
    cam->GetTransform().SetPosition(eye);
    // The position has to be set first, because the direction to look in is measured from it.
    cam->GetTransform().LookAt({0, 0, 0});
    const glm::mat4 vp = cam->ViewProjectionMatrix();
    const Mesh box = MeshFactory::Create("box");
    int front = 0;
    for (std::size_t t = 0; t < box.indices.size(); t += 3) {
        glm::vec2 p[3];
        for (int k = 0; k < 3; ++k) {
            const glm::vec4 clip = vp * glm::vec4(box.positions[box.indices[t + k]], 1.0f);
            // Dividing by w gives the position on screen with y up, the space in which
            // counter-clockwise means a positive signed area.
            p[k] = glm::vec2(clip) / clip.w;
        }
        const float signedArea = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        const glm::vec3 n = box.normals[box.indices[t]];
        // On a unit box the centre of a face is its normal times 0.5. A face is seen when the eye
        // lies on its outer side: for +x, 2 - 0.5 = 1.5 is positive, for -x, -2 - 0.5 = -2.5 is
        // not.
        const bool seen = glm::dot(n, eye - n * 0.5f) > 0.0f;
        front += seen;
        EXPECT_EQ(signedArea > 0.0f, seen) << "triangle " << t / 3;
    }
    // Three visible faces of two triangles each. Without this count the loop would also pass on a
    // box with no triangles.
    EXPECT_EQ(front, 6);
}

TEST(RenderMeshTest, UnknownNamesGiveAnEmptyMeshWithUnitBoundsAndOneWarning) {
    static int run = 0;  // the warning is once per process: a new name each run
    const std::string name = "models/teapot" + std::to_string(++run);
    // The capture must be in place before the first Create, which is the call that logs.
    LogCapture log;
    const Mesh a = MeshFactory::Create(name);
    MeshFactory::Create(name);
    EXPECT_EQ(a.VertexCount(), 0u);
    // An unknown mesh has nothing to draw but still has a size, so code that works from bounds
    // gets a real box.
    EXPECT_EQ(a.bounds, Aabb::FromCenterSize({0, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(MeshFactory::Get("box"), MeshFactory::Get("box"));
}

struct CullCase {
    const char* what;
    glm::vec3 center;
    glm::vec3 size;
    bool visible;
};

TEST(RenderMeshTest, FrustumKeepsBoxesInViewAndDropsTheRest) {
    Input::Reset();
    Time::Reset();
    Scene scene;
    auto* cam = scene.CreateObject("cam")->AddComponent<Camera>();
    // Set before the frustum is taken, because the cases below are placed around a far plane at
    // 100.
    cam->farClip = 100.0f;
    const Frustum f = cam->ViewFrustum();
    // Half height at depth 10 is 5.77 and half width 3.25. The box clear of the left edge is
    // centred at -4.25, so its near side at -3.75 is still outside, even at its far face, where
    // the half width is 3.41.
    const float halfHeightAt10 = 10.0f * std::tan(glm::radians(30.0f));
    const float halfWidthAt10 = halfHeightAt10 * 9.0f / 16.0f;
    const std::vector<CullCase> cases = {
        {"ahead", {0, 0, 10}, {1, 1, 1}, true},
        {"behind", {0, 0, -10}, {1, 1, 1}, false},
        {"round the camera", {0, 0, 0}, {4, 4, 4}, true},
        {"past the far plane", {0, 0, 150}, {1, 1, 1}, false},
        {"straddling the far plane", {0, 0, 100}, {4, 4, 4}, true},
        {"clear of the left edge", {-halfWidthAt10 - 1.0f, 0, 10}, {1, 1, 1}, false},
        {"across the left edge", {-halfWidthAt10, 0, 10}, {1, 1, 1}, true},
        {"clear of the top edge", {0, halfHeightAt10 + 1.0f, 10}, {1, 1, 1}, false},
        {"nearer than the near plane", {0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}, false},
    };
    // Touching is enough to be kept: the box across the left edge has its centre on the plane, and
    // the one around the camera reaches only 2 units ahead.
    for (const CullCase& c : cases)
        EXPECT_EQ(f.Intersects(Aabb::FromCenterSize(c.center, c.size)), c.visible) << c.what;
    EXPECT_TRUE(f.Contains({0, 0, 50}));
    EXPECT_FALSE(f.Contains({0, 0, -1}));
}

}  // namespace

/*
 * Checks mesh data on the CPU before it is drawn. The first test projects the triangles of the
 * built-in primitives through a real camera from several sides and tests their winding on screen;
 * the second fixes the order of floats in the interleaved vertex data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/sdl_gl/GlMeshCache.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"

using namespace engine;

namespace {

// The renderer culls back faces with front faces counter-clockwise: every
// triangle of a primitive that faces the camera must wind that way on screen,
// or the shape shows holes (or its inside).
TEST(GlMeshTest, PrimitivesFacingTheCameraWindCounterClockwiseOnScreen) {
    Time::Reset();
    Input::Reset();
    Scene scene;
    SceneObject* eye = scene.CreateObject("Main Camera");
    Camera* camera = eye->AddComponent<Camera>();
    // The small x and z in the view from above keep the line of sight from being exactly vertical,
    // where an up vector along Y would leave the camera's roll undefined.
    const std::vector<glm::vec3> views = {{0, 0, -4}, {3, 2.5f, -3}, {-3, -3, 2}, {0.01f, 5, 0.01f}, {2, 3, 3}};
    for (const char* name : {"box", "sphere", "cylinder", "capsule", "plane", "quad", "torus"}) {
        const Mesh mesh = MeshFactory::Create(name);
        ASSERT_FALSE(mesh.indices.empty()) << name;
        int facing = 0;
        for (const glm::vec3& from : views) {
            SCOPED_TRACE(std::string(name) + " seen from " + std::to_string(from.x) + "," + std::to_string(from.y) +
                         "," + std::to_string(from.z));
            eye->GetTransform().SetPosition(from * (std::string(name) == "plane" ? 4.0f : 1.0f));
            eye->GetTransform().LookAt(glm::vec3(0.0f));
            const glm::mat4 vp = camera->ViewProjectionMatrix();
            const glm::vec3 at = eye->GetTransform().Position();
            int wrong = 0;
            for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                const glm::vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                                c = mesh.positions[mesh.indices[i + 2]];
                // The face's own plane, turned outward by the vertex normals.
                glm::vec3 n = glm::cross(b - a, c - a);
                // A triangle with no area has no direction to normalize, and dividing by its zero
                // length would give NaN.
                if (glm::length(n) < 1e-9f) continue;
                n = glm::normalize(n);
                const glm::vec3 smooth = mesh.normals[mesh.indices[i]] + mesh.normals[mesh.indices[i + 1]] +
                                         mesh.normals[mesh.indices[i + 2]];
                // The outward side must come from the vertex normals, not the winding: otherwise a
                // wrongly wound triangle would pass for a back face and be skipped instead of
                // counted.
                if (glm::dot(n, smooth) < 0.0f) n = -n;
                const glm::vec3 centre = (a + b + c) / 3.0f;
                if (glm::dot(n, glm::normalize(at - centre)) < 0.05f) continue;  // its back (or edge) to the camera
                auto project = [&](const glm::vec3& p) {
                    // The divide by w keeps the winding for points in front of the camera; a
                    // vertex behind it has a negative w and could flip the sign.
                    const glm::vec4 clip = vp * glm::vec4(p, 1.0f);
                    return glm::vec2(clip) / clip.w;
                };
                const glm::vec2 pa = project(a), pb = project(b), pc = project(c);
                // Twice the area of the projected triangle, positive when a, b, c run
                // counter-clockwise with y up: (0,0), (1,0), (0,1) gives 1 * 1 - 0 * 0 = 1.
                const float signedArea = (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);
                ++facing;
                if (signedArea < 0.0f) ++wrong;
            }
            EXPECT_EQ(wrong, 0);
        }
        // Guards against passing with nothing tested, as when the checks above skip all the
        // triangles in all the views.
        EXPECT_GT(facing, 0) << name;
    }
}

TEST(GlMeshTest, VerticesInterleavePositionNormalAndTextureCoordinate) {
    Mesh mesh;
    mesh.positions = {{1, 2, 3}, {4, 5, 6}};
    mesh.normals = {{0, 1, 0}};  // short: the rest read as up
    mesh.uvs = {{0.25f, 0.75f}, {1, 0}};
    const std::vector<float> data = GlMeshCache::Interleave(mesh);
    // Eight floats a vertex: three of position, three of normal, two of texture coordinate, so the
    // second vertex starts at index 8.
    ASSERT_EQ(data.size(), 2u * GlMeshCache::kFloatsPerVertex);
    EXPECT_EQ(std::vector<float>(data.begin(), data.begin() + 8),
              (std::vector<float>{1, 2, 3, 0, 1, 0, 0.25f, 0.75f}));
    EXPECT_EQ(std::vector<float>(data.begin() + 8, data.end()), (std::vector<float>{4, 5, 6, 0, 1, 0, 1, 0}));
}

}  // namespace

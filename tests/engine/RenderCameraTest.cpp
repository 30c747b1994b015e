/*
 * Checks the camera's projections in both directions, between world space and viewport or screen
 * points, and how the main camera is chosen. Cameras are built as components on objects in the
 * fixture's scene, and their view takes its shape from the portrait screen that the input state
 * reports after a reset. Expected values are mostly worked out by hand from the tangent of half
 * the field of view and the aspect, so that they do not lean on the matrices under test.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

class RenderCameraTest : public ::testing::Test {
protected:
    // Cameras read their aspect from the shared input state, so a screen size set by one test
    // would otherwise carry over into the next.
    void SetUp() override {
        Time::Reset();
        Input::Reset();  // 1080 x 1920: aspect 9/16
    }
    void TearDown() override { Input::Reset(); }
    // The scene owns the object and its camera: the returned pointer holds until that object is
    // destroyed or the fixture ends. Angles are in degrees.
    Camera* MakeCamera(const std::string& name, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f)) {
        SceneObject* o = scene.CreateObject(name);
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
    Scene scene;
};

void ExpectVec3Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct ViewportCase {
    const char* what;
    glm::vec3 cameraEuler;
    glm::vec3 offset;    // from the camera, in the camera's own axes (right, up, forward)
    glm::vec3 expected;  // viewport point
};

TEST_F(RenderCameraTest, WorldToViewportFollowsTheCamerasAxes) {
    // Half of the 60 degree vertical field a new camera starts with. At depth 10 the view reaches
    // 10 * 0.577 = 5.77 up and 5.77 * 9/16 = 3.25 sideways, which is the corner case below.
    const float tanHalf = std::tan(glm::radians(30.0f));
    const float aspect = 9.0f / 16.0f;
    const std::vector<ViewportCase> cases = {
        {"straight ahead", {0, 0, 0}, {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"behind", {0, 0, 0}, {0, 0, -4}, {0.5f, 0.5f, -4}},
        {"top right corner of the view", {0, 0, 0}, {10 * tanHalf * aspect, 10 * tanHalf, 10}, {1, 1, 10}},
        {"half way to the left edge", {0, 0, 0}, {-5 * tanHalf * aspect, 0, 10}, {0.25f, 0.5f, 10}},
        {"turned right, ahead", {0, 90, 0}, {0, 0, 6}, {0.5f, 0.5f, 6}},
        {"pitched down, low on screen", {20, 0, 0}, {0, -10 * tanHalf * 0.5f, 10}, {0.5f, 0.25f, 10}},
    };
    for (const ViewportCase& c : cases) {
        Camera* cam = MakeCamera("cam", {3, 2, -5}, c.cameraEuler);
        const Transform& t = cam->GetTransform();
        // Building the point from the camera's own axes lets one expected value hold for any
        // position and rotation. The pitched case lies half way from the centre to the lower edge,
        // so y is 0.5 - 0.5 * 0.5 = 0.25.
        const glm::vec3 world = t.Position() + t.Right() * c.offset.x + t.Up() * c.offset.y + t.Forward() * c.offset.z;
        SCOPED_TRACE(c.what);
        ExpectVec3Near(cam->WorldToViewportPoint(world), c.expected);
        // Viewport z is a depth in world units, so the way back needs nothing more and also works
        // for the negative depth behind the camera.
        ExpectVec3Near(cam->ViewportToWorldPoint(c.expected), world, 1e-3f);
        scene.DestroyImmediate(&cam->Owner());
    }
}

TEST_F(RenderCameraTest, FieldOfViewAndAspectScaleTheView) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    const glm::vec3 point(1, 1, 10);
    const glm::vec3 at60 = cam->WorldToViewportPoint(point);
    cam->fieldOfView = 90.0f;
    const glm::vec3 at90 = cam->WorldToViewportPoint(point);
    // A wider view brings the point nearer the centre.
    EXPECT_LT(at90.x - 0.5f, at60.x - 0.5f);
    EXPECT_LT(at90.y - 0.5f, at60.y - 0.5f);
    EXPECT_NEAR(at90.y, 0.5f + 0.5f * 0.1f, 1e-5f);  // tan(45) = 1: y / depth

    // The aspect follows the screen until set; it only changes x.
    Input::SetScreenSize(1920, 1080);
    EXPECT_FLOAT_EQ(cam->Aspect(), 16.0f / 9.0f);
    const glm::vec3 wide = cam->WorldToViewportPoint(point);
    cam->aspect = 0.5f;
    const glm::vec3 narrow = cam->WorldToViewportPoint(point);
    EXPECT_NEAR(wide.y, narrow.y, 1e-6f);
    // Offset from the centre times aspect is the same for both: 0.1 * 0.5 and 0.028 * 16/9 each
    // give 0.05.
    EXPECT_NEAR((narrow.x - 0.5f) * 0.5f, (wide.x - 0.5f) * 16.0f / 9.0f, 1e-5f);
}

TEST_F(RenderCameraTest, ProjectionUsesGlClipDepthAndOrthographicIgnoresDepth) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    cam->nearClip = 0.5f;
    cam->farClip = 100.0f;
    const glm::mat4 vp = cam->ViewProjectionMatrix();
    auto ndcZ = [&](float depth) {
        const glm::vec4 clip = vp * glm::vec4(0, 0, depth, 1);
        return clip.z / clip.w;
    };
    // OpenGL depth runs from -1 at the near plane to 1 at the far plane; a zero-to-one range would
    // give 0 here.
    EXPECT_NEAR(ndcZ(0.5f), -1.0f, 1e-4f);
    EXPECT_NEAR(ndcZ(100.0f), 1.0f, 1e-4f);

    cam->orthographic = true;
    // The size is half the height of the view: y = 2 lands at 0.5 + 0.5 * 2 / 4 = 0.75 at either
    // depth, while z still reports the depth.
    cam->orthographicSize = 4.0f;
    const glm::vec3 nearPoint = cam->WorldToViewportPoint({0, 2, 1});
    const glm::vec3 farPoint = cam->WorldToViewportPoint({0, 2, 50});
    EXPECT_NEAR(nearPoint.y, 0.75f, 1e-5f);
    EXPECT_NEAR(farPoint.y, 0.75f, 1e-5f);
    EXPECT_NEAR(farPoint.z, 50.0f, 1e-4f);
}

TEST_F(RenderCameraTest, ScreenPointRayPassesThroughWhatThatPixelShows) {
    Camera* cam = MakeCamera("cam", {0, 5, -10}, {15, 30, 0});
    const CameraRay centre = cam->ScreenPointToRay({540, 960});
    ExpectVec3Near(centre.direction, cam->GetTransform().Forward());
    // The ray starts on the near plane, not at the camera's position.
    EXPECT_NEAR(cam->WorldToViewportPoint(centre.origin).z, cam->nearClip, 1e-4f);

    const glm::vec2 pixel(100, 1700);
    const CameraRay ray = cam->ScreenPointToRay(pixel);
    const glm::vec3 screen = cam->WorldToScreenPoint(ray.GetPoint(25.0f));
    EXPECT_NEAR(screen.x, pixel.x, 0.05f);
    EXPECT_NEAR(screen.y, pixel.y, 0.05f);
    EXPECT_GT(screen.z, 0.0f);
}

TEST_F(RenderCameraTest, MainIsTheFirstEnabledMainCameraOfTheActiveScene) {
    Camera* off = MakeCamera("Off", {0, 0, 0});
    off->SetEnabled(false);
    Camera* hidden = MakeCamera("Hidden", {0, 0, 0});
    hidden->Owner().SetActive(false);
    Camera* helper = MakeCamera("Helper", {0, 0, 0});
    helper->isMain = false;
    Camera* first = MakeCamera("First", {0, 0, 0});
    MakeCamera("Second", {0, 0, 0});
    // The three cameras made earlier each fail one condition: component disabled, object inactive,
    // flag cleared.
    EXPECT_EQ(Camera::Main(), first);

    scene.DestroyImmediate(&first->Owner());
    Camera* second = Camera::Main();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Owner().Name(), "Second");
    second->isMain = false;
    EXPECT_EQ(Camera::Main(), nullptr);
    // Not flagged, but named so.
    helper->Owner().SetName("Main Camera");
    EXPECT_EQ(Camera::Main(), helper);
    Scene other;  // a newer live scene becomes the active one
    EXPECT_EQ(Camera::Main(), nullptr);
    // Passing a scene asks that one, whichever scene is active.
    EXPECT_EQ(Camera::Main(&scene), helper);
}

}  // namespace

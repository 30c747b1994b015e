#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "toolkit/util/CameraUtils.h"
#include "toolkit/util/UIUtils.h"

namespace {

using toolkit::CameraData;
using toolkit::CameraUtils;
using toolkit::UIUtils;

// 90 degrees make tan(half the angle) exactly 1: the sizes are whole numbers.
CameraData Camera() {
    CameraData cam;
    cam.fieldOfView = 90.0f;
    cam.aspect = 0.5f;
    cam.position = {0.0f, 2.0f, -10.0f};
    return cam;
}

TEST(UtilCamera, FrustumSizesOnADepthPlane) {
    const CameraData cam = Camera();
    EXPECT_NEAR(CameraUtils::GetFrustumHeightAtZ(cam, 0.0f), 20.0f, 1e-4f);
    EXPECT_NEAR(CameraUtils::GetFrustumHeightAtZ(cam, -20.0f), 20.0f, 1e-4f);  // distance either side
    EXPECT_NEAR(CameraUtils::GetFrustumWidthAtZ(cam, 0.0f), 10.0f, 1e-4f);
    const CameraUtils::CamBounds bounds = CameraUtils::GetCamBounds(cam, 0.0f);
    EXPECT_NEAR(bounds.top, 12.0f, 1e-4f);
    EXPECT_NEAR(bounds.bottom, -8.0f, 1e-4f);
    // The depth that shows a width is the one that width was measured from.
    EXPECT_NEAR(CameraUtils::GetCamZForFrustumWidthAtZ(cam, 0.0f, 10.0f), -10.0f, 1e-4f);
    EXPECT_NEAR(CameraUtils::GetCamZForFrustumWidthAtZ(cam, 5.0f, 4.0f), 1.0f, 1e-4f);
}

TEST(UtilCamera, ViewportPointOfAWorldPoint) {
    const CameraData cam = Camera();
    const glm::vec3 centre = CameraUtils::WorldToViewportPoint(cam, {0.0f, 2.0f, 0.0f});
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-5f);
    const glm::vec3 corner = CameraUtils::WorldToViewportPoint(cam, {5.0f, 12.0f, 0.0f});
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
    EXPECT_LT(CameraUtils::WorldToViewportPoint(cam, {0.0f, 2.0f, -11.0f}).z, 0.0f);
}

class UtilAlign : public ::testing::Test {
protected:
    void SetUp() override {
        canvasNode = scene.CreateObject("Canvas");
        panel = scene.CreateObject("Panel", &canvasNode->GetTransform());
        panel->GetTransform().SetLocalPosition({30.0f, 0.0f, 0.0f});
        element = scene.CreateObject("Label", &panel->GetTransform());
        element->GetTransform().SetLocalPosition({7.0f, 8.0f, 0.0f});
        canvas.size = {400.0f, 800.0f};
        canvas.worldPosition = {0.0f, 0.0f, 0.0f};
        canvas.localScaleX = 2.0f;
    }
    engine::Scene scene;
    engine::SceneObject* canvasNode = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* element = nullptr;
    toolkit::UICanvasFrame canvas;
};

TEST_F(UtilAlign, PlacesTheElementOverTheWorldPoint) {
    // Viewport (1, 1): the canvas's top right corner, (200, 400) from its
    // centre; the parent sits 30 world units (15 canvas units) to the right.
    ASSERT_TRUE(UIUtils::AlignToWorldPosition({5.0f, 12.0f, 0.0f}, element->GetTransform(), Camera(), canvas));
    const glm::vec3 p = element->GetTransform().LocalPosition();
    EXPECT_NEAR(p.x, 185.0f, 1e-3f);
    EXPECT_NEAR(p.y, 400.0f, 1e-3f);
    EXPECT_EQ(p.z, 0.0f);
}

TEST_F(UtilAlign, PointBehindTheCameraLeavesTheElementWhereItWas) {
    EXPECT_FALSE(UIUtils::AlignToWorldPosition({0.0f, 2.0f, -30.0f}, element->GetTransform(), Camera(), canvas));
    EXPECT_EQ(element->GetTransform().LocalPosition(), glm::vec3(7.0f, 8.0f, 0.0f));
}

TEST(UtilInputBlocked, ButtonsAndBlockersAnywhereInTheHitsBlock) {
    using Hits = std::vector<toolkit::UIHit>;
    EXPECT_FALSE(UIUtils::IsInputBlocked(Hits{}));
    EXPECT_FALSE(UIUtils::IsInputBlocked(Hits{{false, false}}));           // a plain image
    EXPECT_TRUE(UIUtils::IsInputBlocked(Hits{{true, false}}));             // a button
    EXPECT_TRUE(UIUtils::IsInputBlocked(Hits{{false, false}, {false, true}}));  // a blocker behind an image

    EXPECT_FALSE(UIUtils::IsInputBlocked(glm::vec2(10.0f, 10.0f)));  // no interface: nothing is hit
    auto previous = UIUtils::SetHitTester([](const glm::vec2& at) {
        return at.x < 100.0f ? Hits{{true, false}} : Hits{{false, false}};
    });
    EXPECT_TRUE(UIUtils::IsInputBlocked(glm::vec2(10.0f, 10.0f)));
    EXPECT_FALSE(UIUtils::IsInputBlocked(glm::vec2(500.0f, 10.0f)));
    UIUtils::SetHitTester(previous);
}

}  // namespace

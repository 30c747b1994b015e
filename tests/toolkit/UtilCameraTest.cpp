#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "toolkit/util/CameraUtils.h"
#include "toolkit/util/UIUtils.h"

namespace {

using toolkit::CameraUtils;
using toolkit::UIUtils;

struct AspectCase {
    const char* name;
    float aspect;  // 0: the screen's
    int screenWidth, screenHeight;
};

class UtilCameraFrustum : public ::testing::TestWithParam<AspectCase> {
protected:
    void SetUp() override {
        engine::Input::Reset();
        engine::Input::SetScreenSize(GetParam().screenWidth, GetParam().screenHeight);
        // 90 degrees make tan(half the angle) exactly 1: the sizes are whole numbers.
        cam = scene.CreateObject("Main Camera")->AddComponent<engine::Camera>();
        cam->fieldOfView = 90.0f;
        cam->aspect = GetParam().aspect;
        cam->GetTransform().SetPosition({0.0f, 2.0f, -10.0f});
    }
    void TearDown() override { engine::Input::Reset(); }

    engine::Scene scene;
    engine::Camera* cam = nullptr;
};

TEST_P(UtilCameraFrustum, SizesOnADepthPlane) {
    EXPECT_NEAR(CameraUtils::GetFrustumHeightAtZ(*cam, 0.0f), 20.0f, 1e-4f);
    EXPECT_NEAR(CameraUtils::GetFrustumHeightAtZ(*cam, -20.0f), 20.0f, 1e-4f);  // distance either side
    EXPECT_NEAR(CameraUtils::GetFrustumWidthAtZ(*cam, 0.0f), 10.0f, 1e-4f);
    const CameraUtils::CamBounds bounds = CameraUtils::GetCamBounds(*cam, 0.0f);
    EXPECT_NEAR(bounds.top, 12.0f, 1e-4f);
    EXPECT_NEAR(bounds.bottom, -8.0f, 1e-4f);
    // The depth that shows a width is the one that width was measured from.
    EXPECT_NEAR(CameraUtils::GetCamZForFrustumWidthAtZ(*cam, 0.0f, 10.0f), -10.0f, 1e-4f);
    EXPECT_NEAR(CameraUtils::GetCamZForFrustumWidthAtZ(*cam, 5.0f, 4.0f), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Aspects, UtilCameraFrustum,
                         ::testing::Values(AspectCase{"Set", 0.5f, 1080, 1920},
                                           AspectCase{"FollowsTheScreen", 0.0f, 500, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 540 x 960 screen under a canvas authored for 1080 x 1920: half a pixel per
// canvas unit, so a slip between canvas units and pixels shows. The element
// sits in a panel off the canvas centre.
class UtilAlign : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Input::SetScreenSize(540, 960);
        cam = scene.CreateObject("Main Camera")->AddComponent<engine::Camera>();
        cam->GetTransform().SetPosition({0.0f, 5.0f, -10.0f});
        cam->GetTransform().SetEulerAngles({20.0f, 10.0f, 0.0f});

        canvas = scene.CreateObject("Canvas")->AddComponent<engine::Canvas>();
        engine::SceneObject* panel = scene.CreateObject("Panel", &canvas->GetTransform());
        auto* panelRect = panel->AddComponent<engine::UiRect>();
        panelRect->sizeDelta = {300.0f, 300.0f};
        panelRect->SetAnchoredPosition({100.0f, -200.0f});
        engine::SceneObject* label = scene.CreateObject("Label", &panel->GetTransform());
        label->AddComponent<engine::UiRect>()->SetAnchoredPosition({7.0f, 8.0f});
        element = &label->GetTransform();
    }
    void TearDown() override { engine::Input::Reset(); }

    // Where the element is on the screen, in pixels: overlay canvases place
    // their content in screen pixels.
    glm::vec2 ElementOnScreen() const { return glm::vec2(element->Position()); }

    engine::Scene scene;
    engine::Camera* cam = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Transform* element = nullptr;
};

TEST_F(UtilAlign, PutsTheElementOverTheWorldPointAndTheLayoutKeepsIt) {
    engine::Transform* target = &scene.CreateObject("Coin")->GetTransform();
    target->SetPosition({3.0f, 1.0f, 12.0f});
    scene.Tick(1.0f / 60.0f);
    // The window is resized and the canvas not laid out again yet.
    engine::Input::SetScreenSize(720, 1280);
    const glm::vec2 expected(cam->WorldToScreenPoint(target->Position()));
    ASSERT_GT(expected.x, 0.0f);
    ASSERT_LT(expected.x, 720.0f);

    ASSERT_TRUE(UIUtils::AlignToWorldObject(*target, *element));
    EXPECT_NEAR(ElementOnScreen().x, expected.x, 1e-2f);
    EXPECT_NEAR(ElementOnScreen().y, expected.y, 1e-2f);
    EXPECT_EQ(element->LocalPosition().z, 0.0f);

    scene.Tick(1.0f / 60.0f);
    EXPECT_NEAR(ElementOnScreen().x, expected.x, 1e-2f);
    EXPECT_NEAR(ElementOnScreen().y, expected.y, 1e-2f);
}

TEST_F(UtilAlign, LeavesTheElementAloneWithoutAPointInViewOrACamera) {
    scene.Tick(1.0f / 60.0f);
    const glm::vec3 before = element->LocalPosition();
    const glm::vec3 behind = cam->GetTransform().Position() - cam->GetTransform().Forward() * 5.0f;
    EXPECT_FALSE(UIUtils::AlignToWorldPosition(behind, *element));
    EXPECT_EQ(element->LocalPosition(), before);

    cam->SetEnabled(false);
    EXPECT_FALSE(UIUtils::AlignToWorldPosition({0.0f, 5.0f, 10.0f}, *element));
    EXPECT_EQ(element->LocalPosition(), before);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "toolkit/ui/UIInputBlocker.h"
#include "toolkit/util/UIUtils.h"

namespace {

struct TouchCase {
    const char* name;
    glm::vec2 point;
    bool blocked;
};

// A 1080 x 1920 screen (one pixel per canvas unit) with, along the bottom, a
// plain picture, a button and an input blocker; higher up, a button hidden
// under a picture drawn over it, and a button whose badge sticks out of it.
class UiInputBlockedTest : public ::testing::TestWithParam<TouchCase> {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Input::SetScreenSize(1080, 1920);
        scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = scene.CreateObject("Canvas")->AddComponent<engine::Canvas>();

        Square("Picture", &canvas->GetTransform(), {200, 200});
        Square("Play", &canvas->GetTransform(), {540, 200})->AddComponent<engine::Button>();
        Square("Backdrop", &canvas->GetTransform(), {880, 200})->AddComponent<toolkit::UIInputBlocker>();

        Square("Hidden", &canvas->GetTransform(), {200, 800})->AddComponent<engine::Button>();
        Square("Cover", &canvas->GetTransform(), {200, 800});  // later: in front

        engine::SceneObject* shop = Square("Shop", &canvas->GetTransform(), {540, 800}, 100);
        shop->AddComponent<engine::Button>();
        Square("Badge", &shop->GetTransform(), {150, 50}, 100);  // centred 150 right of the button's corner
    }
    void TearDown() override { engine::Input::Reset(); }

    // An image of `size` centred at `at` from the parent's bottom-left corner.
    engine::SceneObject* Square(const std::string& name, engine::Transform* parent, glm::vec2 at,
                                float size = 200.0f) {
        engine::SceneObject* o = scene.CreateObject(name, parent);
        auto* rect = o->AddComponent<engine::UiRect>();
        rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
        rect->sizeDelta = glm::vec2(size);
        rect->SetAnchoredPosition(at);
        o->AddComponent<engine::Image>();
        return o;
    }

    engine::Scene scene;
    engine::Canvas* canvas = nullptr;
};

TEST_P(UiInputBlockedTest, ButtonsAndBlockersUnderTheFingerBlockIt) {
    EXPECT_EQ(toolkit::UIUtils::IsInputBlocked(GetParam().point), GetParam().blocked);
}

INSTANTIATE_TEST_SUITE_P(
    Touches, UiInputBlockedTest,
    ::testing::Values(TouchCase{"EmptyScreen", {540, 1500}, false},
                      TouchCase{"PlainPicture", {200, 200}, false},
                      TouchCase{"Button", {540, 200}, true},
                      TouchCase{"InputBlocker", {880, 200}, true},
                      TouchCase{"ButtonBehindAPicture", {200, 800}, true},
                      // Only the element hit counts, not the button it belongs to.
                      TouchCase{"BadgeOutsideItsButton", {640, 800}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

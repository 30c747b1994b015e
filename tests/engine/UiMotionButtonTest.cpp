/*
 * Drives a UI button with fed touches and checks the outcome: its scale, its tint and its click
 * count. The fixture builds a scene with an event system, a canvas and one button; a test feeds a
 * touch, ticks one frame and then reads the button, its image or the click counter. Input and Time
 * are shared state, so SetUp resets both before the scene is built. The last test builds its
 * button from JSON instead of code.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// A button in the middle of a 1080 x 1920 screen, pressed through the event system.
class UiMotionButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        RegisterEngineTypes(TypeRegistry::Instance());
        scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
        panel = scene.CreateObject("Canvas")->AddComponent<Canvas>();
        SceneObject* o = scene.CreateObject("Play", &panel->GetTransform());
        o->AddComponent<UiRect>()->sizeDelta = {600, 160};
        image = o->AddComponent<Image>();
        image->color = {1.0f, 0.5f, 0.25f, 1.0f};
        button = o->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    void TearDown() override { Input::Reset(); }

    // The order matters: BeginFrame opens a new input frame, the feed then adds its touch, and the
    // tick lets the event system react to it. Without a feed the frame brings no new touch.
    void Frame(const std::function<void()>& feed = {}) {
        Input::BeginFrame();
        if (feed) feed();
        scene.Tick(kFrame);
    }
    // The default point is the centre of the screen, 1080 / 2 = 540 and 1920 / 2 = 960, where the
    // button sits.
    void Touch(TouchPhase phase, glm::vec2 at = {540, 960}) {
        Frame([&] { Input::FeedTouch(0, at, phase); });
    }
    float Scale() const { return button->GetTransform().LocalScale().x; }

    Scene scene;
    Canvas* panel = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiMotionButtonTest, PressedButtonShrinksUntilReleasedCancelledOrHidden) {
    button->GetTransform().SetLocalScale(glm::vec3(2.0f));  // scaled by its designer
    Touch(TouchPhase::Began);
    // The press multiplies the scale the button already had, 2 x 0.95 = 1.9, instead of setting
    // 0.95.
    EXPECT_FLOAT_EQ(Scale(), 2.0f * 0.95f);
    Touch(TouchPhase::Stationary);
    EXPECT_TRUE(button->IsPressed());
    Touch(TouchPhase::Ended);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    EXPECT_EQ(clicks, 1);

    Touch(TouchPhase::Began);
    Touch(TouchPhase::Canceled);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    EXPECT_EQ(clicks, 1);

    Touch(TouchPhase::Began);
    button->Owner().SetActive(false);  // the screen goes away mid-press
    // No frame runs between the deactivation and this check, so hiding the button must itself put
    // the scale back.
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    button->Owner().SetActive(true);
    // Ends the touch still open from the hidden press; with the empty frame after it, the next
    // Began starts a fresh press.
    Touch(TouchPhase::Ended);
    Frame();

    // Near the edge: outside the shrunk button, inside the real one. The
    // release is judged on the button at its size.
    const int before = clicks;
    button->GetTransform().SetLocalScale(glm::vec3(1.0f));
    // At scale 1 the 600 wide button spans x 240 to 840; pressed, it is 570 wide and spans 255 to
    // 825. 245 lies between the two left edges.
    Touch(TouchPhase::Began, {245, 960});
    Touch(TouchPhase::Ended, {245, 960});
    EXPECT_EQ(clicks, before + 1);
    button->GetTransform().SetLocalScale(glm::vec3(2.0f));

    button->pressedScale = 1.0f;  // feedback off
    Touch(TouchPhase::Began);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    Touch(TouchPhase::Ended);
}

TEST_F(UiMotionButtonTest, ButtonThatCannotBePressedIsGreyedAndStill) {
    Frame();
    EXPECT_EQ(image->EffectiveColor(), image->color);

    button->interactable = false;
    Frame();
    // The tint multiplies: (1, 0.5, 0.25) becomes (0.6, 0.3, 0.15), and alpha stays 1.
    const glm::vec4 grey = image->color * glm::vec4(0.6f, 0.6f, 0.6f, 1.0f);
    EXPECT_EQ(image->EffectiveColor(), grey);
    EXPECT_EQ(image->color, glm::vec4(1.0f, 0.5f, 0.25f, 1.0f)) << "the designer's colour is kept";
    Touch(TouchPhase::Began);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "a disabled button does not react";
    Touch(TouchPhase::Ended);
    EXPECT_EQ(clicks, 0);

    // A group above can switch it off too; the picture follows either way.
    button->interactable = true;
    // The group sits on the canvas object, the button's parent, so the button's own flag stays
    // true while the group decides.
    auto* group = panel->Owner().AddComponent<CanvasGroup>();
    group->interactable = false;
    Frame();
    EXPECT_EQ(image->EffectiveColor(), grey);
    group->interactable = true;
    Frame();
    EXPECT_EQ(image->EffectiveColor(), image->color);
}

TEST_F(UiMotionButtonTest, FeedbackComesFromData) {
    AssetDatabase db;
    SceneObject* tpl = db.AddTemplate("ui/TestButton", nlohmann::json::parse(R"({
      "name": "Buy",
      "components": [{"type": "UiRect", "sizeDelta": [300, 150]},
                     {"type": "Button", "interactable": false, "pressedScale": 0.9,
                      "disabledTint": "#80808080", "targetGraphic": "#Label"}],
      "children": [{"name": "Label", "components": [{"type": "UiRect"}, {"type": "UiText", "text": "BUY"}]}]})"));
    SceneObject* copy = scene.Instantiate(*tpl, &panel->GetTransform());
    auto* b = copy->GetComponent<Button>();
    EXPECT_FLOAT_EQ(b->pressedScale, 0.9f);
    auto* label = copy->GetTransform().Find("Label")->Owner().GetComponent<UiText>();
    // "#Label" must resolve inside the instantiated copy, otherwise the tint would land on the
    // template's text.
    EXPECT_EQ(b->TargetGraphic(), label) << "linked to the copy's own label";
    Frame();
    // 0x80 is 128, so a white label times the tint gives 128 / 255, about 0.502, in red and in
    // alpha.
    EXPECT_NEAR(label->EffectiveColor().r, 128.0f / 255.0f, 1e-3f);
    EXPECT_NEAR(label->EffectiveColor().a, 128.0f / 255.0f, 1e-3f);
}

}  // namespace

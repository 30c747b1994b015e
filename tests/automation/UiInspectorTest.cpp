/*
 * Checks what the UI inspector reports about buttons: which are visible, what they say and call,
 * and why a finger couldn't press one. The fixture builds a small canvas with two buttons from
 * real engine components, and each test changes it and asks again. The last test feeds a real
 * touch at the reported centre, which ties the inspector's answer to what the event system does
 * with it.
 */
#include <gtest/gtest.h>

#include "automation/UiInspector.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

using namespace engine;
using automation::UiInspector;

namespace {

// A 1080 x 1920 screen with two buttons side by side and a panel that can be
// pulled over the right one.
class UiInspectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time and Input are static state shared between tests, so they are reset before the scene
        // is built; TearDown resets Input again for whatever runs next.
        Time::Reset();
        Input::Reset();
        Input::SetScreenSize(1080, 1920);
        scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
        root = scene.CreateObject("UI");
        root->AddComponent<Canvas>();
        play = MakeButton("Play", {300, 400}, "PLAY");
        // The string names the call. It is what VisibleButtons lists under `calls` and what
        // FindTappable searches for. Shop gets no listener, so its list must be empty.
        play->onClick.AddListener(play, [this] { ++clicks; }, "UIMainMenu.StartGame");
        shop = MakeButton("Shop", {780, 400}, "SHOP");
    }
    void TearDown() override { Input::Reset(); }

    Button* MakeButton(const std::string& name, glm::vec2 centre, const std::string& label) {
        SceneObject* o = scene.CreateObject(name, &root->GetTransform());
        Place(*o, centre, {300, 150});
        o->AddComponent<Image>();
        SceneObject* text = scene.CreateObject("Label", &o->GetTransform());
        auto* r = text->AddComponent<UiRect>();
        // Anchors at opposite corners with no extra size stretch the label over the whole button.
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        r->sizeDelta = {0, 0};
        auto* t = text->AddComponent<UiText>();
        t->text = "<b>" + label + "</b>";
        // The label lies on top of the button's image, so it must not catch the finger itself.
        t->raycastTarget = false;
        return o->AddComponent<Button>();
    }
    static void Place(SceneObject& o, glm::vec2 centre, glm::vec2 size) {
        auto* r = o.AddComponent<UiRect>();
        // With both anchors on the same corner, sizeDelta is the full size and the position counts
        // from that corner. Play, 300 wide at x 300, spans 150 to 450.
        r->anchorMin = r->anchorMax = glm::vec2(0.0f);
        r->sizeDelta = size;
        r->SetAnchoredPosition(centre);
    }
    void Frame() {
        Input::BeginFrame();
        scene.Tick(1.0f / 60.0f);
    }

    Scene scene;
    SceneObject* root = nullptr;
    Button* play = nullptr;
    Button* shop = nullptr;
    int clicks = 0;
};

TEST_F(UiInspectorTest, ListsTheButtonsOnScreenWithTheirLabelsAndCalls) {
    auto buttons = UiInspector::VisibleButtons(scene);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].path, "UI/Play");
    EXPECT_EQ(buttons[0].label, "PLAY");  // what a player reads, without the tags
    EXPECT_EQ(buttons[0].calls, std::vector<std::string>{"UIMainMenu.StartGame"});
    EXPECT_NEAR(buttons[0].centre.x, 300.0f, 0.5f);
    EXPECT_TRUE(buttons[1].calls.empty());

    // Hidden, faded out or off screen: not seen.
    shop->Owner().SetActive(false);
    EXPECT_EQ(UiInspector::VisibleButtons(scene).size(), 1u);
    shop->Owner().SetActive(true);
    // The group sits on the root, so its zero alpha hides both buttons although each is still
    // active.
    root->AddComponent<CanvasGroup>()->alpha = 0.0f;
    EXPECT_TRUE(UiInspector::VisibleButtons(scene).empty());
}

TEST_F(UiInspectorTest, TellsWhyAFingerWouldNotPressAButton) {
    // An empty result means that a finger would press the button; otherwise it holds the reason.
    EXPECT_FALSE(UiInspector::WhyNotTappable(*play));
    play->interactable = false;
    EXPECT_EQ(*UiInspector::WhyNotTappable(*play), "it is not interactable now");
    play->interactable = true;

    // A panel in front of the right button takes the finger.
    SceneObject* panel = scene.CreateObject("Popup", &root->GetTransform());
    // The panel spans x 530 to 1030, which covers all of Shop (630 to 930) and leaves Play, ending
    // at 450, free.
    Place(*panel, {780, 400}, {500, 500});
    panel->AddComponent<Image>();
    EXPECT_EQ(*UiInspector::WhyNotTappable(*shop), "it is covered by UI/Popup");
    EXPECT_FALSE(UiInspector::WhyNotTappable(*play));
    EXPECT_EQ(UiInspector::FindTappable(scene, "UIMainMenu.StartGame"), play);

    // Play is interactable again and keeps its listener, so being hidden is what now rules it out.
    play->Owner().SetActive(false);
    EXPECT_EQ(*UiInspector::WhyNotTappable(*play), "it is hidden");
    EXPECT_EQ(UiInspector::FindTappable(scene, "UIMainMenu.StartGame"), nullptr);
}

TEST_F(UiInspectorTest, AFingerOnTheCentreOfATappableButtonClicksIt) {
    // Press and release happen at the same point but in separate frames, each fed between
    // BeginFrame and Tick. Together they must count as exactly one click.
    const glm::vec2 at = UiInspector::Describe(*play)->centre;
    Input::BeginFrame();
    Input::FeedTouch(0, at, TouchPhase::Began);
    scene.Tick(1.0f / 60.0f);
    Input::BeginFrame();
    Input::FeedTouch(0, at, TouchPhase::Ended);
    scene.Tick(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1);
}

}  // namespace

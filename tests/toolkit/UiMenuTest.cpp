/*
 * Drives popup menus and their controller through a real scene and checks the back stack, the show
 * and hide events, and the shipped menu animation. The fixture builds an inactive root, a test
 * adds and configures menus under it, and Start activates the root so that the controller's
 * creation runs over the finished set. From then on the menus change the controller's popupStack,
 * which Stack reads as names, while their listeners write every show and hide into one shared
 * list. Animated cases also need frames to pass, because a hide then ends some ticks after it was
 * asked for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiMotion.h"
#include "engine/ui/UiMotionClips.h"
#include "engine/ui/UiRect.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/ui/UIMenuBase.h"
#include "toolkit/ui/UIMenusController.h"

namespace {

using engine::Input;
using engine::SceneObject;
using engine::Time;
using toolkit::UIMenuBase;
using toolkit::UIMenusController;

// Frame counts in the tests turn into seconds through this step: 6 frames are 0.1 s, 30 frames are
// 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;

// A confirmation-like popup: always takes the back key and counts it as a cancel.
class ConfirmLike : public UIMenuBase {
public:
    int cancels = 0;
    // Returning true marks the key as taken, so menus lower in the stack do not get it. This
    // override does not look at hideOnBack, so the popup closes even when that is false.
    bool OnBack() override {
        ++cancels;
        Hide();
        return true;
    }
};

class UiMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        // The registry is one shared instance that outlives the fixture, so each test repeats
        // these registrations on the same object.
        engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
        toolkit::RegisterToolkitTypes(engine::TypeRegistry::Instance());
        // The root is built inactive so that the controller's creation sees every menu.
        root = scene.CreateObject("UIRoot");
        root->SetActive(false);
        root->AddComponent<engine::Canvas>();
        controller = root->AddComponent<UIMenusController>();
    }
    // Input and Time are static, so what one test leaves behind, such as the time scale of 0 in
    // the animation test, would otherwise reach the next one.
    void TearDown() override {
        Input::Reset();
        Time::Reset();
    }

    // Menus are meant to be added before Start: under the inactive root their fields can still be
    // set before creation runs. Both listeners write to the same list, so the order of events
    // across different menus can be compared.
    template <class T = UIMenuBase>
    T* AddMenu(const std::string& name, bool hideOnBack = false) {
        SceneObject* o = scene.CreateObject(name, &root->GetTransform());
        o->AddComponent<engine::UiRect>();
        T* menu = o->AddComponent<T>();
        menu->hideOnBack = hideOnBack;
        menu->onShow.Add([this](const std::string& n) { heard.push_back("show " + n); });
        menu->onHide.Add([this](const std::string& n) { heard.push_back("hide " + n); });
        return menu;
    }
    // The shipped menu motion on a menu: state graph, clips, a group for the alpha.
    void Animate(UIMenuBase& menu) {
        // Loaded on first use and then shared by every menu animated in the test; tests without
        // animation open no asset database.
        if (!menuController) {
            assets = std::make_unique<engine::AssetDatabase>(FD_SOURCE_DIR "/assets");
            menuController = assets->Load<engine::AnimatorControllerAsset>("anim/ui/Menu");
            menuMotion = assets->Load<engine::UiMotionClips>("anim/ui/MenuMotion");
        }
        SceneObject& o = menu.Owner();
        auto* animator = o.AddComponent<engine::Animator>();
        animator->SetController(menuController);
        // Real time keeps the animator advancing while the time scale is 0, which the paused-game
        // test depends on.
        animator->useRealTime = true;
        o.AddComponent<engine::CanvasGroup>();
        o.AddComponent<engine::UiMotion>()->clips = menuMotion;
        menu.animator = animator;
    }
    // Activation runs the controller's creation, which hides menus and raises their events.
    // Clearing the list afterwards leaves only what the test itself causes.
    void Start() {
        root->SetActive(true);
        heard.clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            scene.Tick(kFrame);
        }
    }
    // Takes two ticks, one with the key going down and one with it coming up, so that a second
    // call counts as a new press.
    void PressBackKey() {
        Input::BeginFrame();
        Input::FeedKeyDown(engine::Key::Back);
        scene.Tick(kFrame);
        Input::BeginFrame();
        Input::FeedKeyUp(engine::Key::Back);
        scene.Tick(kFrame);
    }
    // Names run from the oldest entry to the newest, so the last one is the top of the stack. An
    // entry whose menu no longer exists is reported as "(gone)" instead of being dereferenced.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const auto& m : controller->popupStack) names.push_back(m ? m->Owner().Name() : "(gone)");
        return names;
    }

    engine::Scene scene;
    SceneObject* root = nullptr;
    UIMenusController* controller = nullptr;
    std::vector<std::string> heard;
    std::unique_ptr<engine::AssetDatabase> assets;
    std::shared_ptr<engine::AnimatorControllerAsset> menuController;
    std::shared_ptr<engine::UiMotionClips> menuMotion;
};

TEST_F(UiMenuTest, CreationShowsTheDefaultMenuAndHidesTheRestInOrder) {
    UIMenuBase* main = AddMenu("Main");
    UIMenuBase* settings = AddMenu("Settings");
    UIMenuBase* hiddenInData = AddMenu("Shop");
    // Switched off on its own, not only through the root, to show that the controller also
    // collects menus that are inactive in the data.
    hiddenInData->Owner().SetActive(false);
    controller->defaultMenu = main;
    Start();

    ASSERT_EQ(controller->AllSubMenus.size(), 3u);
    for (const auto& m : controller->AllSubMenus) EXPECT_EQ(m->menuController.Get(), controller);
    EXPECT_TRUE(main->IsShown());
    EXPECT_FALSE(settings->Owner().ActiveSelf());
    EXPECT_FALSE(hiddenInData->Owner().ActiveSelf());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Main"}));

    // Without a default menu every menu is hidden, each hide still raised.
    heard.clear();
    // The source is stripped of its default menu and stack and switched off before copying. The
    // copy then runs its own creation only at SetActive(true), with all its menus already in
    // place.
    controller->defaultMenu = nullptr;
    controller->popupStack.clear();
    root->SetActive(false);
    engine::Scene other;
    SceneObject* copy = other.Instantiate(*root);
    copy->SetActive(true);
    const auto* copied = copy->GetComponent<UIMenusController>();
    EXPECT_TRUE(copied->popupStack.empty());
    ASSERT_EQ(copied->AllSubMenus.size(), 3u);
    for (const auto& m : copied->AllSubMenus) {
        EXPECT_FALSE(m->Owner().ActiveSelf()) << m->Owner().Name();
        EXPECT_EQ(m->menuController.Get(), copied) << "a copy's menus belong to the copy's controller";
    }
}

TEST_F(UiMenuTest, HideAllExceptHidesEveryOtherMenuShownOrNot) {
    UIMenuBase* a = AddMenu("A");
    UIMenuBase* b = AddMenu("B");
    UIMenuBase* c = AddMenu("C");
    Start();
    a->Show();
    b->Show();
    heard.clear();

    controller->HideAllExcept(b);
    EXPECT_EQ(heard, (std::vector<std::string>{"hide A", "hide C"})) << "C was not shown and still hears its hide";
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(b->IsShown());
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_FALSE(c->IsShown());

    controller->HideAllExcept(nullptr);  // a missing screen: everything goes
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(b->Owner().ActiveSelf());
}

TEST_F(UiMenuTest, ShowAndHideWithoutAnimation) {
    UIMenuBase* menu = AddMenu("Popup");
    SceneObject* extra = scene.CreateObject("Extra", &menu->GetTransform());
    menu->toEnableOnShow = extra;
    // An animator whose own node is inactive does not count.
    SceneObject* offNode = scene.CreateObject("Anim", &menu->GetTransform());
    auto* animator = offNode->AddComponent<engine::Animator>();
    offNode->SetActive(false);
    menu->animator = animator;
    Start();
    // Switched off after creation so that its being active later can only come from Show.
    extra->SetActive(false);
    std::vector<std::string> interactions;
    menu->onInteraction.Add([&](const std::string& m, const std::string& id) { interactions.push_back(m + ":" + id); });

    menu->Show();
    EXPECT_TRUE(menu->Owner().ActiveSelf());
    EXPECT_TRUE(extra->ActiveSelf());
    EXPECT_EQ(heard, (std::vector<std::string>{"show Popup"}));
    // The menu has an animator assigned, but its node is off, so the lookup gives no value and
    // Hide takes the immediate path.
    EXPECT_FALSE(menu->GetAnimParameter("Show").has_value());
    menu->OnInteraction("buy");
    EXPECT_EQ(interactions, (std::vector<std::string>{"Popup:buy"}));

    menu->Hide();
    EXPECT_FALSE(menu->Owner().ActiveSelf()) << "no hide animation: off at once";
    EXPECT_TRUE(extra->ActiveSelf()) << "never deactivated by the menu";
    EXPECT_EQ(heard.back(), "hide Popup");
}

TEST_F(UiMenuTest, BackKeyWithAnEmptyStackDoesNothing) {
    UIMenuBase* menu = AddMenu("Main", true);
    Start();
    // The menu would accept the key, but it was never shown and so is not in the stack. Both the
    // direct call and the key path are tried.
    EXPECT_FALSE(controller->PressBack());
    PressBackKey();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(menu->Owner().ActiveSelf());
}

TEST_F(UiMenuTest, BackKeyClosesOnlyTheConfirmationOnTop) {
    UIMenuBase* screen = AddMenu("Screen", true);
    auto* confirm = AddMenu<ConfirmLike>("Confirm", false);
    Start();
    screen->Show();
    confirm->Show();

    // One press reaches one menu: the confirmation takes it, and the screen below stays open
    // although its hideOnBack is true.
    PressBackKey();
    EXPECT_EQ(confirm->cancels, 1);
    EXPECT_FALSE(confirm->Owner().ActiveSelf());
    EXPECT_TRUE(screen->IsShown());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Screen"}));

    PressBackKey();  // now the screen takes it
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(confirm->cancels, 1);
}

TEST_F(UiMenuTest, BackKeyPassesOverMenusThatRefuseIt) {
    UIMenuBase* older = AddMenu("Older", true);
    UIMenuBase* newest = AddMenu("Newest", false);
    Start();
    older->Show();
    newest->Show();

    // The search starts at the top: Newest refuses, Older accepts and hides, so the result is
    // true. The next call finds only Newest and returns false with the stack unchanged.
    EXPECT_TRUE(controller->PressBack());
    EXPECT_FALSE(older->Owner().ActiveSelf());
    EXPECT_TRUE(newest->IsShown());
    EXPECT_FALSE(controller->PressBack()) << "nobody left who takes it";
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Newest"}));
}

TEST_F(UiMenuTest, AMenuShownTwiceStandsTwiceAndOneHideRemovesBoth) {
    UIMenuBase* a = AddMenu("A");
    UIMenuBase* b = AddMenu("B");
    Start();
    a->Show();
    b->Show();
    // Show adds an entry without looking for an earlier one, giving A, B, A. Hide removes every
    // entry of its menu, leaving only B.
    a->Show();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "B", "A"}));
    a->Hide();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B"}));
}

// The shipped menu graph and motion, over real frames: the hide animation
// keeps the menu on screen until its end calls DisableNow, also while the
// game is paused, and a menu hidden that way comes back with its entrance.
TEST_F(UiMenuTest, ShippedMenuAnimationShowsAndHidesOverRealFrames) {
    UIMenuBase* main = AddMenu("Main");
    UIMenuBase* popup = AddMenu("Popup", true);
    Animate(*main);
    Animate(*popup);
    controller->defaultMenu = main;
    Start();
    Time::SetTimeScale(0.0f);  // the quit popup pauses the game

    // At start-up the other menu plays a hide and goes away within a couple of frames,
    // drawn transparent meanwhile.
    EXPECT_TRUE(popup->Owner().ActiveSelf()) << "left active while its hide plays";
    Frames(1);
    EXPECT_FLOAT_EQ(popup->Owner().GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
    Frames(2);
    EXPECT_FALSE(popup->Owner().ActiveSelf());

    auto group = [](UIMenuBase* m) { return m->Owner().GetComponent<engine::CanvasGroup>(); };
    auto scale = [](UIMenuBase* m) { return m->GetTransform().LocalScale().x; };
    // The second round shows a menu that was switched off by the end of its hide animation, and it
    // has to play the same entrance again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        popup->Show();
        Frames(1);
        EXPECT_EQ(popup->animator->CurrentStateName(), "Show");
        EXPECT_LT(scale(popup), 0.85f);
        EXPECT_LT(group(popup)->alpha, 0.2f);
        // The highest scale over 20 frames, about a third of a second, catches the moment the
        // entrance passes its final size of 1.
        float peak = 0.0f;
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            peak = std::max(peak, scale(popup));
        }
        EXPECT_GT(peak, 1.02f) << "the entrance overshoots";
        EXPECT_EQ(popup->animator->CurrentStateName(), "Shown");
        EXPECT_FLOAT_EQ(scale(popup), 1.0f);
        EXPECT_FLOAT_EQ(group(popup)->alpha, 1.0f);
        EXPECT_TRUE(popup->IsShown());

        EXPECT_TRUE(controller->PressBack());
        // IsShown turns false as soon as the hide begins, while the object stays active until the
        // animation ends.
        EXPECT_FALSE(popup->IsShown());
        Frames(6);  // 0.1 s into the 0.15 s hide
        EXPECT_TRUE(popup->Owner().ActiveSelf());
        EXPECT_LT(group(popup)->alpha, 0.6f);
        // 6 + 5 frames are about 0.18 s, just past the 0.15 s hide.
        Frames(5);
        EXPECT_FALSE(popup->Owner().ActiveSelf()) << "the hide's end calls DisableNow";
    }
    EXPECT_TRUE(main->IsShown());
    EXPECT_FLOAT_EQ(group(main)->alpha, 1.0f);
}

TEST_F(UiMenuTest, ShowingAgainDuringTheHideCancelsIt) {
    UIMenuBase* popup = AddMenu("Popup");
    Animate(*popup);
    Start();
    // Lets the hide played at start-up finish, so the Show below begins from a menu that is
    // switched off.
    Frames(3);
    popup->Show();
    Frames(20);
    popup->Hide();
    // Three frames are 0.05 s, so the 0.15 s hide is interrupted partway.
    Frames(3);
    popup->Show();
    // Half a second is well past the point where the interrupted hide would have ended, so a
    // leftover DisableNow would show up as a menu switched off.
    Frames(30);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->animator->CurrentStateName(), "Shown");
    EXPECT_FALSE(popup->animator->IsTriggerPending("Hide"));
    ASSERT_TRUE(popup->GetAnimParameter("Hide").has_value());
    EXPECT_EQ(*popup->GetAnimParameter("Hide"), 1) << "its place in the animator's list";
}

TEST_F(UiMenuTest, DesignerWiredCallsReachTheMenu) {
    UIMenuBase* popup = AddMenu("Popup", true);
    Start();
    const auto& registry = engine::TypeRegistry::Instance();
    // These methods are found by name at run time, so renaming one or dropping its registration
    // breaks the wiring without a compile error.
    for (const char* method : {"Show", "Hide", "OnBack", "DisableNow"})
        EXPECT_NE(registry.FindMethod(*popup, method), nullptr) << method;
    (*registry.FindMethod(*popup, "Show"))(*popup);
    EXPECT_TRUE(popup->IsShown());
    (*registry.FindMethod(*popup, "OnBack"))(*popup);
    EXPECT_FALSE(popup->Owner().ActiveSelf());
}

// A game menu type must reach DisableNow through the registry, or its hide
// animation's end would never switch it off: say so at creation.
TEST_F(UiMenuTest, AnAnimatedMenuTypeThatCannotReachDisableNowIsReported) {
    // The capture has to exist before Start, because the error is logged during the menu's
    // creation.
    engine::LogCapture log;
    // ConfirmLike must still be missing from the shared registry at this point; the error expected
    // below depends on it.
    auto* unregistered = AddMenu<ConfirmLike>("Unregistered");
    Animate(*unregistered);
    Start();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "InheritsFrom<UIMenuBase>()"));

    log.Clear();
    engine::TypeRegistry::Instance().RegisterComponent<ConfirmLike>("TestConfirmLike").InheritsFrom<UIMenuBase>();
    // The check runs at creation, so a new copy is needed to see the effect of the registration;
    // the first menu has already been reported.
    SceneObject* copy = scene.Instantiate(unregistered->Owner(), &root->GetTransform());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    copy->GetComponent<ConfirmLike>()->Hide();
    Frames(3);
    EXPECT_FALSE(copy->ActiveSelf()) << "its hide ended in DisableNow";
}

}  // namespace

/*
 * Exercises small scene helpers on live scenes: cached component look-ups, an object placed
 * halfway between two others, one that hides itself at start, and screen rotation that follows a
 * system setting. The component tests share a two-level hierarchy, Root above Child, built anew
 * for each test after the clock is reset. The rotation tests install their own setting reader,
 * send focus events by hand and then read the application's screen settings. Reader and settings
 * are static and outlive a test, so that fixture clears them on the way out.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "toolkit/util/ComponentsUtils.h"
#include "toolkit/util/DisableOnStart.h"
#include "toolkit/util/PlaceBetween.h"
#include "toolkit/util/PlatformSettings.h"
#include "toolkit/util/ScreenAutorotation.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using toolkit::ComponentsUtils;

class Part : public engine::Component {};

class UtilComponents : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        root = scene.CreateObject("Root");
        child = scene.CreateObject("Child", &root->GetTransform());
    }
    engine::Scene scene;
    SceneObject* root = nullptr;
    SceneObject* child = nullptr;
};

TEST_F(UtilComponents, CachedLookUpsSearchOnlyWhenEmpty) {
    Part* own = root->AddComponent<Part>();
    Ref<Part> cached;
    EXPECT_TRUE(ComponentsUtils::GetRequiredComponent(*root, cached));
    EXPECT_EQ(cached.Get(), own);
    // This form returns the pointer and looks on the object alone: Root has a Part, but its child
    // does not inherit it.
    EXPECT_EQ(ComponentsUtils::GetRequiredComponent<Part>(*child), nullptr);

    // A destroyed component is looked up again.
    scene.DestroyImmediate(own);
    Part* replacement = root->AddComponent<Part>();
    EXPECT_TRUE(ComponentsUtils::GetRequiredComponent(*root, cached));
    EXPECT_EQ(cached.Get(), replacement);

    Ref<Part> below;
    SceneObject* grandChild = scene.CreateObject("GrandChild", &child->GetTransform());
    Part* deep = grandChild->AddComponent<Part>();
    // Switching Child off also takes GrandChild out of the search, although GrandChild itself
    // stays switched on.
    child->SetActive(false);
    EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInChildren(*root, below));
    EXPECT_EQ(below.Get(), replacement);  // the object itself comes first
    Ref<Part> none;
    EXPECT_FALSE(ComponentsUtils::GetRequiredComponentInChildren(*child, none));  // inactive ones do not count
    child->SetActive(true);
    // The failed search left `none` empty, so this call searches again instead of repeating the
    // old answer.
    EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInChildren(*child, none));
    EXPECT_EQ(none.Get(), deep);

    Ref<Part> above;
    EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInParent(*child, above));
    EXPECT_EQ(above.Get(), replacement);
    EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInParent(*grandChild, above));
    EXPECT_EQ(above.Get(), replacement);  // set already: kept
}

TEST_F(UtilComponents, PlaceBetweenMovesToTheMidpointOnlyWithBothEnds) {
    SceneObject* a = scene.CreateObject("A");
    SceneObject* b = scene.CreateObject("B");
    a->GetTransform().SetPosition({0, 0, 0});
    b->GetTransform().SetPosition({4, 2, -6});
    auto* place = child->AddComponent<toolkit::PlaceBetween>();
    // Child hangs under Root and is carried along to (10, 10, 10). With obj2 still null, Place
    // must leave it there.
    root->GetTransform().SetPosition({10, 10, 10});
    place->obj1 = &a->GetTransform();
    place->Place();
    EXPECT_EQ(child->GetTransform().Position(), glm::vec3(10, 10, 10));
    place->obj2 = &b->GetTransform();
    place->Place();
    // Halfway from (0, 0, 0) to (4, 2, -6) in world space; Root's offset of 10 must not be added
    // on top.
    EXPECT_EQ(child->GetTransform().Position(), glm::vec3(2, 1, -3));
}

TEST_F(UtilComponents, DisableOnStartHidesBeforeTheFirstFrame) {
    child->AddComponent<toolkit::DisableOnStart>();
    // Adding the component hides nothing yet; that waits for the first tick.
    EXPECT_TRUE(child->ActiveSelf());
    scene.Tick(1.0f / 60);
    EXPECT_FALSE(child->ActiveSelf());
}

class UtilAutorotation : public ::testing::Test {
protected:
    void SetUp() override { engine::Application::Reset(); }
    void TearDown() override {
        // The test's reader captures local variables by reference, so it must not stay installed
        // after the test body has returned.
        toolkit::PlatformSettings::SetSystemIntReader(nullptr);
        engine::Application::Reset();
    }
    engine::Scene scene;
};

TEST_F(UtilAutorotation, FollowsTheSystemRotationLockOnFocus) {
    scene.CreateObject("Screen")->AddComponent<toolkit::ScreenAutorotation>();
    std::optional<int> setting = 1;
    std::string asked;
    // `setting` is read at each call, so assigning to it later changes the system's answer without
    // installing a new reader.
    toolkit::PlatformSettings::SetSystemIntReader([&](std::string_view name) {
        asked = name;
        return setting;
    });
    engine::ScreenSettings& screen = engine::Application::Screen();

    scene.NotifyAppFocus(true);
    EXPECT_EQ(asked, "accelerometer_rotation");
    EXPECT_EQ(screen.orientation, engine::ScreenOrientation::AutoRotation);
    EXPECT_TRUE(screen.autorotateToPortrait && screen.autorotateToPortraitUpsideDown &&
                screen.autorotateToLandscapeLeft && screen.autorotateToLandscapeRight);

    setting = 0;
    scene.NotifyAppFocus(false);  // losing focus changes nothing
    EXPECT_TRUE(screen.autorotateToPortrait);
    scene.NotifyAppFocus(true);
    EXPECT_FALSE(screen.autorotateToPortrait || screen.autorotateToPortraitUpsideDown ||
                 screen.autorotateToLandscapeLeft || screen.autorotateToLandscapeRight);

    setting = std::nullopt;  // the platform could not answer: keep the screen still
    // The step before left this flag false. Raising it by hand makes the check prove that the
    // focus event really wrote to it.
    screen.autorotateToPortrait = true;
    scene.NotifyAppFocus(true);
    EXPECT_FALSE(screen.autorotateToPortrait);

    // The desktop has no such setting: rotation stays locked.
    toolkit::PlatformSettings::SetSystemIntReader(nullptr);
    screen.autorotateToPortrait = true;
    scene.NotifyAppFocus(true);
    EXPECT_FALSE(screen.autorotateToPortrait);
}

}  // namespace

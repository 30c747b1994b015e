// Small helpers the shipped content carries, in the real game: the world's
// labels and markers that face the screen, the designers' guides that never
// show in play, and the screen following the system's rotation lock.

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/serial/AssetDatabase.h"
#include "game/run/CoreController.h"
#include "game/run/Section.h"
#include "tests/game/ScenarioSupport.h"
#include "toolkit/util/DisableOnStart.h"
#include "toolkit/util/PlatformSettings.h"
#include "toolkit/util/ScreenAutorotation.h"

namespace {

using namespace scenario;

// Angle between two rotations, in degrees.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, hence
    // the factor 2: a dot of 0.9063 gives 25 degrees, so 50. The absolute value is needed because
    // q and -q are the same rotation, and the cap at 1 keeps rounding from pushing acos out of its
    // domain and returning NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

glm::quat CameraRotation(Game& game) {
    const engine::Camera* camera = engine::Camera::Main(&game.Host().GetScene());
    // A fatal assertion cannot be used in a function that returns a value, so a missing camera is
    // recorded as a failure and the fallback below avoids dereferencing null.
    EXPECT_NE(camera, nullptr);
    return camera ? camera->GetTransform().Rotation() : glm::quat();
}

// ------------------------------------------------------------ facing the screen

TEST(ContentFacing, TheRichnessGaugeTurnsWithTheCameraWhileTheCharacterTurnsAway) {
    Game game;
    game.Go();
    game.RunFrames(10);
    engine::Transform* gauge = game.Character()->GetTransform().Find("Mover/Gauge");
    ASSERT_NE(gauge, nullptr);
    ASSERT_TRUE(gauge->Owner().ActiveInHierarchy());
    // As in a turn: the character's yaw leaves the camera's behind.
    game.Character()->GetTransform().SetRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(0, 1, 0)));
    game.RunFrames(1);
    EXPECT_LT(DegreesBetween(gauge->Rotation(), CameraRotation(game)), 0.1f) << "parallel to the screen";
    EXPECT_GT(DegreesBetween(gauge->Rotation(), game.Character()->GetTransform().Rotation()), 5.0f)
        << "not the character's own turn";
}

// The gauge rides with the part of the character that steers, so it stays
// over its head off the centre line and through a turn's wide arc.
TEST(ContentFacing, TheRichnessGaugeStaysOverTheCharactersHeadWhenItSteers) {
    Game game;
    game.Go();
    game.RunFrames(10);
    engine::Transform* mover = game.Character()->GetTransform().Find("Mover");
    ASSERT_NE(mover, nullptr);
    engine::Transform* gauge = mover->Find("Gauge");
    ASSERT_NE(gauge, nullptr);
    glm::vec3 aside = mover->LocalPosition();
    // Shifts the steering node alone, leaving the character's root on the centre line. A gauge
    // hung from the root would stay 2.5 behind and miss the 0.05 limit.
    aside.x += 2.5f;
    mover->SetLocalPosition(aside);
    // No frame runs after the move, so the gauge has to follow through the hierarchy alone.
    // Sideways distance is measured in x and z, and height is checked separately.
    const glm::vec3 offset = gauge->Position() - mover->Position();
    EXPECT_LT(glm::length(glm::vec2(offset.x, offset.z)), 0.05f) << "over the head, not the track's centre";
    EXPECT_GT(offset.y, 2.0f);
}

TEST(ContentFacing, AChestRoomKeyShowsItsFaceToTheScreenAndKeepsItsVolumeOnTheTrack) {
    Game game;
    engine::Scene& scene = game.Host().GetScene();
    engine::SceneObject* spot = scene.CreateObject("TurnedSpot");
    // The quarter turn makes the spot's rotation differ from the camera's, so the Face node and
    // the key's root cannot both pass by sharing one rotation.
    spot->GetTransform().SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));
    engine::SceneObject* keyTemplate = engine::AssetDatabase::Default().LoadTemplate("track/Key");
    ASSERT_NE(keyTemplate, nullptr);
    engine::SceneObject* key = scene.Instantiate(*keyTemplate, &spot->GetTransform());
    game.RunFrames(1);
    engine::Transform* face = key->GetTransform().Find("Face");
    ASSERT_NE(face, nullptr) << "the key's model sits below a node that faces the screen";
    EXPECT_LT(DegreesBetween(face->Rotation(), CameraRotation(game)), 0.1f);
    EXPECT_LT(DegreesBetween(key->GetTransform().Rotation(), spot->GetTransform().Rotation()), 0.1f)
        << "the volume stays as the spot lays it";
}

// ------------------------------------------------------------ guides

class ContentGuide : public ::testing::TestWithParam<const char*> {};

TEST_P(ContentGuide, TheTurnsPathGuideIsInTheTemplateButHiddenInPlay) {
    Game game;
    const std::string path = std::string("sections/") + GetParam();
    engine::SceneObject* t = engine::AssetDatabase::Default().LoadTemplate(path);
    ASSERT_NE(t, nullptr);
    const engine::Transform* guide = t->GetTransform().Find("PathGuide");
    ASSERT_NE(guide, nullptr);
    // The template is checked before play because the guide must be active there and carry the
    // component that hides it; a guide saved as inactive would pass the later check for the wrong
    // reason.
    EXPECT_TRUE(guide->Owner().ActiveSelf()) << "designers see it in the template";
    EXPECT_NE(guide->Owner().GetComponent<toolkit::DisableOnStart>(), nullptr);
    EXPECT_GT(guide->Children().size(), 5u);

    game.PlayLevelOf(std::vector<std::string>{path});
    game.RunFrames(1);
    // Index 0 is the level's opening, so the one section asked for is found at index 1.
    const engine::Transform* played = game.Core().CurrentSections.at(1)->GetTransform().Find("PathGuide");
    ASSERT_NE(played, nullptr);
    EXPECT_FALSE(played->Owner().ActiveSelf()) << "hidden before the first frame in play";
}

// The lambda uses the section name as the test's suffix, giving names that end in "/TurnLeft"
// instead of "/0".
INSTANTIATE_TEST_SUITE_P(Turns, ContentGuide, ::testing::Values("TurnLeft", "TurnRight"),
                         [](const auto& info) { return std::string(info.param); });

// ------------------------------------------------------------ screen rotation

class ContentAutorotation : public ::testing::Test {
protected:
    // The setting reader and the screen settings are global, so both are reset or they would leak
    // into later tests.
    void TearDown() override {
        toolkit::PlatformSettings::SetSystemIntReader(nullptr);
        engine::Application::Screen() = engine::ScreenSettings{};
    }
    void SystemSays(std::optional<int> value) {
        // The value is captured by copy because the reader is called long after this function
        // returns. Other setting names are answered as unreadable.
        toolkit::PlatformSettings::SetSystemIntReader([value](std::string_view name) -> std::optional<int> {
            return name == "accelerometer_rotation" ? value : std::nullopt;
        });
    }
    // All four flags must equal the argument and the orientation must stay AutoRotation.
    // AllTurns(false) is therefore not the opposite of AllTurns(true): a mix of allowed and barred
    // turns fails both.
    static bool AllTurns(bool on) {
        const engine::ScreenSettings& s = engine::Application::Screen();
        return s.orientation == engine::ScreenOrientation::AutoRotation && s.autorotateToPortrait == on &&
               s.autorotateToPortraitUpsideDown == on && s.autorotateToLandscapeLeft == on &&
               s.autorotateToLandscapeRight == on;
    }
};

TEST_F(ContentAutorotation, TheGameFollowsTheRotationLockEachTimeItGainsFocus) {
    Game game;
    engine::Scene& scene = game.Host().GetScene();
    engine::SceneObject* services = scene.FindByPath("Game/Services");
    ASSERT_NE(services, nullptr);
    ASSERT_NE(services->GetComponent<toolkit::ScreenAutorotation>(), nullptr);

    // Changing the setting does nothing by itself; the screen is expected to follow at the next
    // focus gain.
    SystemSays(1);
    scene.NotifyAppFocus(true);
    EXPECT_TRUE(AllTurns(true)) << "auto-rotation on: every orientation";
    SystemSays(0);
    // The setting already says locked here, so a handler that also reacted to losing focus would
    // be caught.
    scene.NotifyAppFocus(false);
    EXPECT_TRUE(AllTurns(true)) << "losing focus changes nothing";
    scene.NotifyAppFocus(true);
    EXPECT_TRUE(AllTurns(false)) << "the lock on: the screen keeps its orientation";
    // Unlocks again first, so that the unreadable setting has to switch the flags off itself
    // instead of finding them off already.
    SystemSays(1);
    scene.NotifyAppFocus(true);
    ASSERT_TRUE(AllTurns(true));
    SystemSays(std::nullopt);
    scene.NotifyAppFocus(true);
    EXPECT_TRUE(AllTurns(false)) << "a setting that cannot be read counts as locked";
}

}  // namespace

/*
 * Moves the camera rig frame by frame and checks its position, its animator parameters and the
 * fog. A character stands at a known place and the rig is expected to glide towards it, jump to it
 * on warmup, or leave it for a house and its selected room. The second fixture adds a house
 * controller whose room event redirects the rig while house mode lasts. Positions need frames to
 * settle, whereas animator parameters are checked right after the call that sets them.
 */
#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "engine/render/RenderSettings.h"
#include "game/app/AppController.h"
#include "game/meta/House.h"
#include "game/meta/HouseBuildingController.h"
#include "game/meta/Room.h"
#include "game/player/CamController.h"
#include "tests/game/PlayerTestFixture.h"

namespace game::testing {
namespace {

class CamControllerTest : public PlayerTestBase {
protected:
    void SetUp() override {
        PlayerTestBase::SetUp();
        engine::SceneObject* rig = scene.CreateObject("CameraRig");
        // Kept inactive until the animator has its controller, so the camera component wakes up
        // with all parameters present.
        rig->SetActive(false);
        cam = rig->AddComponent<CamController>();
        cam->anim = rig->AddComponent<engine::Animator>();
        auto controller = std::make_shared<engine::AnimatorControllerAsset>();
        nlohmann::json params = nlohmann::json::array();
        // The parameters are declared by name and type to match what the tests read back: bools
        // for lasting modes, triggers for single events.
        for (const char* b : {"HouseMode", "RoomMode", "BestWin"}) params.push_back({{"name", b}, {"type", "bool"}});
        params.push_back({{"name", "CamNew"}, {"type", "float"}});
        for (const char* t : {"Reset", "Go", "Win", "GameOver", "Revive", "ExitShop", "ShopSkins"})
            params.push_back({{"name", t}, {"type", "trigger"}});
        std::string error;
        ASSERT_TRUE(controller->Build({{"parameters", params}, {"states", {{{"name", "Idle"}}}}}, error)) << error;
        cam->anim->SetController(controller);
        rig->SetActive(true);
        // The character stands at z = 10 and its mover is shifted by 2 on x, so following the
        // mover leads to (2, 0, 10) and following the character itself to (0, 0, 10).
        c = MakeCharacter({0.0f, 0.0f, 10.0f});
        c.mover->GetTransform().SetLocalPosition({2.0f, 0.0f, 0.0f});
        cam->SetTarget(c.player);
    }
    glm::vec3 Rig() const { return cam->GetTransform().Position(); }

    CamController* cam = nullptr;
    TestCharacter c;
};

TEST_F(CamControllerTest, TheRigFollowsTheLateralMoverSmoothly) {
    for (bool onX : {true, false}) {
        cam->followTargetOnX = onX;
        cam->GetTransform().SetPosition(glm::vec3(0.0f));
        cam->Warmup();  // clears the kept velocity
        // Warmup has just put the rig on the character, so it is moved back to the origin to have
        // a distance to cover.
        cam->GetTransform().SetPosition(glm::vec3(0.0f));
        Frames(1);
        EXPECT_GT(Rig().z, 0.0f);
        EXPECT_LT(Rig().z, 5.0f);  // smoothed: well short of the target after one step
        // Two seconds, long enough for the smoothing to settle within a hundredth.
        Frames(120);
        EXPECT_NEAR(Rig().z, 10.0f, 0.01f);
        EXPECT_NEAR(Rig().x, onX ? 2.0f : 0.0f, 0.01f) << onX;
    }
}

TEST_F(CamControllerTest, TheRigTurnsWithTheCharacter) {
    c.player->GetTransform().SetRotation(engine::MathUtil::Euler(0.0f, 90.0f, 0.0f));
    // One frame is enough: the turn is taken over at once and not smoothed like the position.
    Frames(1);
    EXPECT_NEAR(cam->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(CamControllerTest, WarmupJumpsToTheCharacterAndLeavesHouseMode) {
    cam->EnterHouseMode(nullptr);
    ASSERT_TRUE(cam->anim->GetBool("HouseMode"));
    cam->Warmup();
    // Compared exactly, since this is a jump. x is the character's 0 and not the mover's 2.
    EXPECT_EQ(Rig(), glm::vec3(0.0f, 0.0f, 10.0f));
    EXPECT_FALSE(cam->HouseMode());
    EXPECT_FALSE(cam->anim->GetBool("HouseMode"));
    EXPECT_TRUE(cam->anim->IsTriggerPending("Reset"));
    EXPECT_EQ(cam->anim->GetFloat("CamNew"), 0.0f);
}

// No frame runs in this test, so the triggers stay pending and can be looked at after each call.
TEST_F(CamControllerTest, RunEventsDriveTheFramings) {
    cam->Revive();
    EXPECT_TRUE(cam->anim->IsTriggerPending("Revive"));
    EXPECT_FALSE(cam->anim->IsTriggerPending("Go"));
    cam->Win(true);
    EXPECT_TRUE(cam->anim->GetBool("BestWin"));
    EXPECT_TRUE(cam->anim->IsTriggerPending("Win"));
    cam->ExitShop();
    cam->ShopCam("ShopSkins");  // a pending exit does not undo the new shop framing
    EXPECT_FALSE(cam->anim->IsTriggerPending("ExitShop"));
    EXPECT_TRUE(cam->anim->IsTriggerPending("ShopSkins"));
}

TEST_F(CamControllerTest, HouseModeSoftensTheFogAndGivesItBack) {
    auto* settings = scene.CreateObject("Render")->AddComponent<engine::RenderSettings>();
    settings->fogStart = 240.0f;
    settings->fogEnd = 500.0f;
    ASSERT_EQ(&engine::RenderSettings::Current(), settings);

    cam->EnterHouseMode(nullptr);
    Frames(15);  // a quarter of a second: halfway
    // Halfway from 240 to 50 is 145, and from 500 to 50 it is 275. The tolerances allow about one
    // frame of slip: over 30 frames a steady fade moves the start by about 6.3 and the end by 15
    // per frame.
    EXPECT_NEAR(settings->fogStart, 145.0f, 8.0f);
    EXPECT_NEAR(settings->fogEnd, 275.0f, 15.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(settings->fogStart, 50.0f);
    EXPECT_FLOAT_EQ(settings->fogEnd, 50.0f);

    // If this entry took the current fog as the level's, leaving would restore 50 and 50 instead
    // of 240 and 500.
    cam->EnterHouseMode(nullptr);  // a second entry keeps the level's fog to come back to
    Frames(40);
    cam->ExitHouse();
    Frames(40);
    EXPECT_FLOAT_EQ(settings->fogStart, 240.0f);
    EXPECT_FLOAT_EQ(settings->fogEnd, 500.0f);
}

TEST_F(CamControllerTest, WithoutATargetTheRigStaysPut) {
    cam->SetTarget(nullptr);
    cam->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    Frames(10);
    EXPECT_EQ(Rig(), glm::vec3(1.0f, 2.0f, 3.0f));
}

// A house model made in code: the house at (0, 0, -70), one room to its left
// whose camera point sits above its floor, and the controller that selects it.
class CamHouseModeTest : public CamControllerTest {
protected:
    void SetUp() override {
        CamControllerTest::SetUp();
        cam->followTargetOnX = true;
        engine::SceneObject* appNode = scene.CreateObject("App");
        appNode->SetActive(false);  // no start-up: only the house controller is wanted
        app = appNode->AddComponent<AppController>();
        // Built directly on the inactive app, so the tests set its house and room by hand.
        controller = std::make_unique<HouseBuildingController>(*app);
        engine::SceneObject* houseNode = scene.CreateObject("House");
        houseNode->GetTransform().SetPosition({0.0f, 0.0f, -70.0f});
        engine::SceneObject* roomNode = scene.CreateObject("Kitchen", &houseNode->GetTransform());
        roomNode->GetTransform().SetLocalPosition({-3.6f, 0.0f, -3.6f});
        room = roomNode->AddComponent<Room>();
        engine::SceneObject* point = scene.CreateObject("CamPos", &roomNode->GetTransform());
        point->GetTransform().SetLocalPosition({0.0f, 0.5f, 1.0f});
        room->camPos = &point->GetTransform();
        controller->CurrentHouse = houseNode->AddComponent<House>();
    }
    // The room is stored before the event is raised, because the event carries no argument and
    // listeners have to read the room from the controller.
    void Select(Room* r) {
        controller->CurrentRoom = r;
        controller->onRoomChanged.Invoke();
    }
    float DistanceTo(const glm::vec3& p) const { return glm::length(Rig() - p); }

    static constexpr glm::vec3 kHouse{0.0f, 0.0f, -70.0f};
    // The world position of the camera point, summed along the parents: z is -70 - 3.6 + 1 =
    // -72.6, y is 0.5 and x is -3.6.
    static constexpr glm::vec3 kRoomPoint{-3.6f, 0.5f, -72.6f};
    AppController* app = nullptr;
    std::unique_ptr<HouseBuildingController> controller;
    Room* room = nullptr;
};

TEST_F(CamHouseModeTest, TheRigGoesToTheHouseThenToTheSelectedRoomAndBack) {
    cam->EnterHouseMode(controller.get());
    Frames(120);
    EXPECT_LT(DistanceTo(kHouse), 0.05f);
    EXPECT_FALSE(cam->anim->GetBool("RoomMode"));

    Select(room);
    // The framing changes inside the event itself; only the movement needs the frames that follow.
    EXPECT_TRUE(cam->anim->GetBool("RoomMode"));
    Frames(120);
    EXPECT_LT(DistanceTo(kRoomPoint), 0.05f);

    Select(nullptr);
    EXPECT_FALSE(cam->anim->GetBool("RoomMode"));
    Frames(120);
    EXPECT_LT(DistanceTo(kHouse), 0.05f);
    // The rig keeps the character's yaw in house mode too.
    EXPECT_NEAR(cam->GetTransform().EulerAngles().y, c.player->GetTransform().EulerAngles().y, 1e-3f);
}

TEST_F(CamHouseModeTest, HouseSmoothingIsItsOwn) {
    struct Case {
        float houseSmoothTime;
        bool arrivedInHalfASecond;
    };
    for (const Case& k : {Case{0.05f, true}, Case{3.0f, false}}) {
        cam->ExitHouse();
        cam->Warmup();  // back on the character, no kept velocity
        // Stays at a quick 0.05 in both passes, so if the house used this value the slow case
        // would arrive as well. The rig has 80 units to cover on z within 30 frames.
        cam->smoothTime = 0.05f;
        cam->houseSmoothTime = k.houseSmoothTime;
        cam->EnterHouseMode(controller.get());
        Frames(30);
        EXPECT_EQ(DistanceTo(kHouse) < 0.5f, k.arrivedInHalfASecond) << k.houseSmoothTime;
    }
}

TEST_F(CamHouseModeTest, LeavingTheHouseFollowsTheCharacterAndStopsListeningToTheRooms) {
    cam->EnterHouseMode(controller.get());
    cam->EnterHouseMode(controller.get());  // a second entry attaches nothing more
    Frames(60);
    cam->ExitHouse();
    EXPECT_EQ(cam->HouseController(), nullptr);
    // A listener left behind by either of the two entries would switch RoomMode on here.
    Select(room);
    EXPECT_FALSE(cam->anim->GetBool("RoomMode"));
    Frames(120);
    EXPECT_LT(DistanceTo({2.0f, 0.0f, 10.0f}), 0.05f);
}

TEST_F(CamHouseModeTest, WithoutAHouseTheRigKeepsFollowingTheCharacter) {
    // House mode is still entered and the animator told so, but with no house to go to the rig
    // keeps the mover at (2, 0, 10) as its target.
    controller->CurrentHouse = nullptr;
    cam->EnterHouseMode(controller.get());
    EXPECT_TRUE(cam->anim->GetBool("HouseMode"));
    Frames(120);
    EXPECT_LT(DistanceTo({2.0f, 0.0f, 10.0f}), 0.05f);
}

}  // namespace
}  // namespace game::testing

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "game/player/CharacterPose.h"

namespace {

// A figure of primitives: the animator on the visual, the pose below it with
// two shoulders and two hips.
class PlayerPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        auto controller = std::make_shared<engine::AnimatorControllerAsset>();
        std::string error;
        ASSERT_TRUE(controller->Build(nlohmann::json::parse(R"({
            "parameters": [{"name": "Speed", "type": "float"}, {"name": "Win", "type": "trigger"},
                           {"name": "Lose", "type": "trigger"}],
            "states": [{"name": "Idle"}, {"name": "Run"}, {"name": "Victory"}, {"name": "Fall"}],
            "transitions": [
              {"from": "Any", "to": "Victory", "conditions": [{"param": "Win", "op": "trigger"}]},
              {"from": "Any", "to": "Fall", "conditions": [{"param": "Lose", "op": "trigger"}]},
              {"from": "Idle", "to": "Run", "conditions": [{"param": "Speed", "op": "greater", "threshold": 0.1}]},
              {"from": "Run", "to": "Idle", "conditions": [{"param": "Speed", "op": "less", "threshold": 0.1}]}]})"),
                                      error))
            << error;
        engine::SceneObject* visual = scene.CreateObject("Visual");
        visual->SetActive(false);
        anim = visual->AddComponent<engine::Animator>();
        anim->SetController(controller);
        engine::SceneObject* poseNode = scene.CreateObject("Pose", &visual->GetTransform());
        for (const char* limb : {"ShoulderL", "ShoulderR", "HipL", "HipR"})
            scene.CreateObject(limb, &poseNode->GetTransform());
        pose = poseNode->AddComponent<game::CharacterPose>();
        visual->SetActive(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(1.0f / 60.0f);
    }
    engine::Scene scene;
    engine::Animator* anim = nullptr;
    game::CharacterPose* pose = nullptr;
};

TEST_F(PlayerPoseTest, RunningSwingsOppositeLimbsAndStandingStillRests) {
    anim->SetFloat("Speed", 1.0f);
    Frames(40);
    float left = pose->LimbPitch("HipL"), right = pose->LimbPitch("HipR");
    EXPECT_GT(std::abs(left), 2.0f);
    EXPECT_NEAR(left, -right, 0.5f);  // one leg forward, the other back
    EXPECT_LT(pose->LimbPitch("ShoulderL") * left, 0.0f);  // the arm swings against its leg

    anim->SetFloat("Speed", 0.0f);
    Frames(60);
    EXPECT_NEAR(pose->LimbPitch("HipL"), 0.0f, 0.5f);
}

TEST_F(PlayerPoseTest, AWinRaisesTheArmsAndALossFallsBackwards) {
    anim->SetTrigger("Win");
    Frames(30);
    // The arm, hanging down at rest, points up.
    glm::vec3 arm = scene.FindByPath("Visual/Pose/ShoulderL")->GetTransform().LocalRotation() * glm::vec3(0, -1, 0);
    EXPECT_GT(arm.y, 0.8f);
    anim->SetTrigger("Lose");
    Frames(30);
    EXPECT_LT(engine::MathUtil::ToEuler(pose->GetTransform().LocalRotation()).x, -60.0f);
}

}  // namespace

/*
 * Checks the poses of a figure made of plain nodes by putting its animator into a state and
 * reading the limb and body rotations that follow. Triggers, the Speed parameter or a direct
 * Play() choose the state, the ticks let the pose component move its node and limbs, and the tests
 * judge angles and heights. The figure is rebuilt for each reaction, so no pose starts from the
 * remains of another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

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
    // One test also calls this itself to get a new figure. The old one has to be destroyed first,
    // because the lookups go by the path "Visual/Pose/...".
    void SetUp() override {
        engine::Time::Reset();
        auto controller = std::make_shared<engine::AnimatorControllerAsset>();
        std::string error;
        // Win and Lose fire from any state, and Speed switches between Idle and Run at 0.1. No
        // transition leads to the reactions, so tests enter them with Play().
        ASSERT_TRUE(controller->Build(nlohmann::json::parse(R"({
            "parameters": [{"name": "Speed", "type": "float"}, {"name": "Win", "type": "trigger"},
                           {"name": "Lose", "type": "trigger"}],
            "states": [{"name": "Idle"}, {"name": "Run"}, {"name": "Victory"}, {"name": "Fall"},
                       {"name": "Good"}, {"name": "Bad"}, {"name": "Stagger"}, {"name": "Cheer"},
                       {"name": "Slump"}, {"name": "Fly"}, {"name": "Shop"}],
            "transitions": [
              {"from": "Any", "to": "Victory", "conditions": [{"param": "Win", "op": "trigger"}]},
              {"from": "Any", "to": "Fall", "conditions": [{"param": "Lose", "op": "trigger"}]},
              {"from": "Idle", "to": "Run", "conditions": [{"param": "Speed", "op": "greater", "threshold": 0.1}]},
              {"from": "Run", "to": "Idle", "conditions": [{"param": "Speed", "op": "less", "threshold": 0.1}]}]})"),
                                      error))
            << error;
        engine::SceneObject* visual = scene.CreateObject("Visual");
        // The figure stays inactive while it is put together, so the components start once the
        // controller and the limbs are in place.
        visual->SetActive(false);
        anim = visual->AddComponent<engine::Animator>();
        anim->SetController(controller);
        engine::SceneObject* poseNode = scene.CreateObject("Pose", &visual->GetTransform());
        // The pose gets no pointers to its limbs; these names are also what the tests pass to
        // LimbPitch and LimbRoll.
        for (const char* limb : {"ShoulderL", "ShoulderR", "HipL", "HipR"})
            scene.CreateObject(limb, &poseNode->GetTransform());
        pose = poseNode->AddComponent<game::CharacterPose>();
        visual->SetActive(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(1.0f / 60.0f);
    }
    // How far up an arm points: 1 straight up, -1 hanging down.
    float ArmUp(const char* shoulder) const {
        // Rotates the resting direction, straight down, by the limb's local rotation: no rotation
        // gives -1, a level arm 0, half a turn 1. A lean of the body is not counted.
        return (scene.FindByPath(std::string("Visual/Pose/") + shoulder)->GetTransform().LocalRotation() *
                glm::vec3(0, -1, 0)).y;
    }
    engine::Scene scene;
    // Both point into the scene and dangle once the figure is destroyed, until SetUp() sets them
    // again.
    engine::Animator* anim = nullptr;
    game::CharacterPose* pose = nullptr;
};

TEST_F(PlayerPoseTest, RunningSwingsOppositeLimbsAndStandingStillRests) {
    anim->SetFloat("Speed", 1.0f);
    Frames(40);
    float left = pose->LimbPitch("HipL"), right = pose->LimbPitch("HipR");
    // Makes sure the sample is not taken near the middle of the swing, where angles close to zero
    // would make the comparisons below meaningless.
    EXPECT_GT(std::abs(left), 2.0f);
    EXPECT_NEAR(left, -right, 0.5f);  // one leg forward, the other back
    // A negative product means opposite signs, whichever leg happens to be in front.
    EXPECT_LT(pose->LimbPitch("ShoulderL") * left, 0.0f);  // the arm swings against its leg

    // 0 is below the threshold of 0.1, so the animator returns to Idle, and a second is given for
    // the legs to settle.
    anim->SetFloat("Speed", 0.0f);
    Frames(60);
    EXPECT_NEAR(pose->LimbPitch("HipL"), 0.0f, 0.5f);
}

TEST_F(PlayerPoseTest, AWinRaisesTheArmsAndALossFallsBackwards) {
    anim->SetTrigger("Win");
    Frames(30);
    // The arm, hanging down at rest, points up.
    glm::vec3 arm = scene.FindByPath("Visual/Pose/ShoulderL")->GetTransform().LocalRotation() * glm::vec3(0, -1, 0);
    // 0.8 allows the arm to be about 37 degrees off the vertical.
    EXPECT_GT(arm.y, 0.8f);
    // The transition from any state lets the loss take over straight from the victory pose.
    anim->SetTrigger("Lose");
    Frames(30);
    // Negative pitch is backwards; the slump below is a positive one.
    EXPECT_LT(engine::MathUtil::ToEuler(pose->GetTransform().LocalRotation()).x, -60.0f);
}

// Each reaction must read at a glance on a phone: one strong feature of the
// silhouette per pose, seen within its first moments.
TEST_F(PlayerPoseTest, EachReactionHasItsOwnSilhouette) {
    struct Sample {
        // The arm values run from -1 to 1, the angles are in degrees, and lift is the height of
        // the pose node. outL grows as the left arm moves away from the body.
        float leftUp, rightUp, pitch, roll, yaw, lift, outL;
    };
    using Samples = std::vector<Sample>;
    // The member pointer picks the field to scan, so one helper serves all of them.
    auto max = [](const Samples& s, float Sample::*f) {
        float m = -1e9f;
        for (const Sample& x : s) m = std::max(m, x.*f);
        return m;
    };
    auto min = [](const Samples& s, float Sample::*f) {
        float m = 1e9f;
        for (const Sample& x : s) m = std::min(m, x.*f);
        return m;
    };
    // `reads` judges the whole series of samples, and `looks` is the wording printed when it
    // fails.
    struct Case {
        const char* state;
        const char* looks;
        std::function<bool(const Samples&)> reads;
    };
    // Brief features are tested by their extreme over the series, while poses that should hold are
    // read from the last sample.
    const std::vector<Case> cases = {
        {"Good", "the right fist goes up, the left arm does not",
         [&](const Samples& s) { return max(s, &Sample::rightUp) > 0.8f && max(s, &Sample::leftUp) < 0.3f; }},
        {"Bad", "thrown back, both arms up before the face",
         [&](const Samples& s) {
             return min(s, &Sample::pitch) < -10.0f && s.back().leftUp > 0.2f && s.back().rightUp > 0.2f;
         }},
        {"Stagger", "wobbling side to side, arms flung out",
         [&](const Samples& s) {
             // The spread between the two extremes is measured, because a steady lean to one side
             // would give a spread of 0.
             return max(s, &Sample::roll) - min(s, &Sample::roll) > 20.0f && max(s, &Sample::outL) > 40.0f;
         }},
        {"Cheer", "both arms up, hopping",
         [&](const Samples& s) {
             return s.back().leftUp > 0.8f && s.back().rightUp > 0.8f && max(s, &Sample::lift) > 0.15f;
         }},
        {"Slump", "hunched forward and sunk, arms down",
         [&](const Samples& s) {
             return s.back().pitch > 20.0f && s.back().lift < -0.08f && s.back().leftUp < -0.8f;
         }},
        {"Fly", "both hands up on the umbrella",
         [&](const Samples& s) { return s.back().leftUp > 0.85f && s.back().rightUp > 0.85f; }},
        {"Shop", "turns all the way round",
         [&](const Samples& s) { return max(s, &Sample::yaw) > 150.0f || min(s, &Sample::yaw) < -150.0f; }},
    };
    for (const Case& k : cases) {
        // The first pass removes the figure the framework's own SetUp() call made.
        scene.DestroyImmediate(scene.FindByPath("Visual"));  // a fresh figure for each pose
        SetUp();
        Frames(5);
        // A state name the controller lacks stops the test here, before the samples could be
        // judged on the wrong pose.
        ASSERT_TRUE(anim->Play(k.state)) << k.state;
        Samples samples;
        // 50 frames are about 0.83 s, so a reaction has to show its feature within that time.
        for (int i = 0; i < 50; ++i) {
            Frames(1);
            const glm::vec3 body = engine::MathUtil::ToEuler(pose->GetTransform().LocalRotation());
            // The values follow the field order of Sample, so roll (z) comes before yaw (y). The
            // roll of the left shoulder is negated to make outward positive.
            samples.push_back({ArmUp("ShoulderL"), ArmUp("ShoulderR"), body.x, body.z, body.y,
                               pose->GetTransform().LocalPosition().y, -pose->LimbRoll("ShoulderL")});
        }
        EXPECT_TRUE(k.reads(samples)) << k.state << ": " << k.looks;
    }
}

TEST_F(PlayerPoseTest, StateNamesPickTheirPoseAndUnknownOnesFollowTheSpeed) {
    using Kind = game::CharacterPose::Kind;
    // A known name wins over the speed: Stagger shows at speed 0 and Stop rests at speed 1. An
    // unknown one such as Dance runs at speed 1 and rests at 0.
    const std::vector<std::tuple<const char*, float, Kind>> cases = {
        {"Stagger", 0.0f, Kind::Stagger}, {"CheerTop", 1.0f, Kind::CheerTop}, {"Stop", 1.0f, Kind::Rest},
        {"Dance", 1.0f, Kind::Run},       {"Dance", 0.0f, Kind::Rest},        {"", 0.0f, Kind::Rest},
    };
    for (const auto& [state, speed, kind] : cases)
        EXPECT_EQ(game::CharacterPose::KindOfState(state, speed), kind) << state << " " << speed;
}

}  // namespace

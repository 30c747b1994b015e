// The shipped camera rig in the real game scene: its framings, the shakes
// effects fire, and what a revive does to it.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/MotionClips.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "game/player/CamController.h"
#include "tests/game/ScenarioSupport.h"
#include "toolkit/fx/FX.h"

namespace {

using scenario::Game;

struct CameraPose {
    glm::vec3 position{0.0f};  // relative to the rig, so the rig's follow does not count
    glm::quat rotation{1, 0, 0, 0};
    float fov = 0.0f;
};

class ContentCameraTest : public ::testing::Test {
protected:
    game::CamController& Rig() { return *game.Core().cam; }
    engine::Animator& RigAnim() { return *Rig().anim; }
    engine::Camera& Camera() {
        engine::Camera* camera = engine::Camera::Main();
        EXPECT_NE(camera, nullptr);
        return *camera;
    }
    CameraPose Pose() {
        const engine::Transform& rig = Rig().GetTransform();
        const engine::Transform& cam = Camera().GetTransform();
        return {glm::inverse(rig.Rotation()) * (cam.Position() - rig.Position()),
                glm::inverse(rig.Rotation()) * cam.Rotation(), Camera().fieldOfView};
    }
    static bool Differ(const CameraPose& a, const CameraPose& b) {
        return glm::length(a.position - b.position) > 0.5f ||
               engine::MathUtil::Angle(a.rotation, b.rotation) > 3.0f || std::abs(a.fov - b.fov) > 2.0f;
    }
    void Seconds(float s) { game.RunFrames(static_cast<int>(std::lround(s * scenario::kFps))); }

    Game game;
};

// Each framing is reached from the menu by what the game sends the rig, and
// puts the camera somewhere of its own once the glide is over.
TEST_F(ContentCameraTest, EveryFramingIsReachedAndHasItsOwnPose) {
    struct Case {
        const char* state;
        std::function<void(game::CamController&)> send;
    };
    const std::vector<Case> cases = {
        {"Menu", [](game::CamController&) {}},
        {"MenuNew", [](game::CamController& c) { c.anim->SetFloat("CamNew", 1.0f), c.anim->SetTrigger("Reset"); }},
        {"Run", [](game::CamController& c) { c.Go(); }},
        {"RunNew", [](game::CamController& c) { c.anim->SetFloat("CamNew", 1.0f), c.Go(); }},
        {"Win", [](game::CamController& c) { c.Win(false); }},
        {"BestWin", [](game::CamController& c) { c.Win(true); }},
        {"GameOver", [](game::CamController& c) { c.GameOver(); }},
        {"ShopSkins", [](game::CamController& c) { c.ShopCam("ShopSkins"); }},
        {"ShopPickups", [](game::CamController& c) { c.ShopCam("ShopPickups"); }},
        {"House", [](game::CamController& c) { c.EnterHouseMode(nullptr); }},
        {"Room", [](game::CamController& c) { c.EnterHouseMode(nullptr), c.anim->SetBool("RoomMode", true); }},
    };
    std::vector<std::pair<std::string, CameraPose>> poses;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Rig().Warmup();  // back to the menu framing
        Seconds(2.5f);
        ASSERT_EQ(RigAnim().CurrentStateName(), "Menu");
        c.send(Rig());
        Seconds(2.5f);  // the slowest glide is 2 s
        EXPECT_EQ(RigAnim().CurrentStateName(), c.state);
        const CameraPose pose = Pose();
        for (const auto& [other, seen] : poses) EXPECT_TRUE(Differ(pose, seen)) << "same pose as " << other;
        poses.emplace_back(c.state, pose);
    }

    // The way back: a revive glides to the run framing, leaving a shop to the menu.
    Rig().Warmup();
    Rig().GameOver();
    Seconds(2.0f);
    Rig().Revive();
    game.RunFrames(2);
    EXPECT_EQ(RigAnim().CurrentStateName(), "Revive");
    Seconds(1.5f);
    EXPECT_EQ(RigAnim().CurrentStateName(), "Run");
    EXPECT_FALSE(Differ(Pose(), poses[2].second)) << "back on the run framing";
    Rig().ShopCam("ShopSkins");
    Seconds(1.0f);
    Rig().ExitShop();
    Seconds(1.5f);
    EXPECT_EQ(RigAnim().CurrentStateName(), "Menu");
    EXPECT_FALSE(Differ(Pose(), poses[0].second)) << "back on the menu framing";
}

// A framing is split over the pivot (orbit), the boom (height, distance,
// pitch) and the lens (field of view): each part of one framing glides over
// the same time, or the camera would swerve on its way.
TEST_F(ContentCameraTest, ThePartsOfAFramingGlideTogether) {
    auto& db = engine::AssetDatabase::Default();
    const auto pivot = db.Load<engine::MotionClips>("anim/motion/CamPivot");
    ASSERT_NE(pivot, nullptr);
    for (const char* path : {"anim/motion/CamBoom", "anim/motion/CamLens"}) {
        SCOPED_TRACE(path);
        const auto part = db.Load<engine::MotionClips>(path);
        ASSERT_NE(part, nullptr);
        EXPECT_FLOAT_EQ(part->restBlend, pivot->restBlend);
        for (const engine::MotionClip& clip : part->clips) {
            const int same = pivot->Find(clip.state);
            const float pivotBlend = same >= 0 ? pivot->clips[same].blendIn : pivot->restBlend;
            EXPECT_FLOAT_EQ(clip.blendIn, pivotBlend) << clip.state;
        }
    }
}

// The menu framing shows the character in the lower half of the screen, where
// the main menu leaves room for it, and the run framing keeps it in view.
TEST_F(ContentCameraTest, TheCharacterIsInViewOnTheMenuAndTheRunFramings) {
    auto where = [&] {
        return Camera().WorldToViewportPoint(game.Character()->GetTransform().Position() + glm::vec3(0, 1, 0));
    };
    Seconds(0.5f);
    const glm::vec3 menu = where();
    EXPECT_GT(menu.z, 0.0f);
    EXPECT_NEAR(menu.x, 0.5f, 0.2f);
    EXPECT_GT(menu.y, 0.15f);
    EXPECT_LT(menu.y, 0.5f);
    game.Go();
    Seconds(2.0f);
    const glm::vec3 run = where();
    EXPECT_GT(run.z, 0.0f);
    EXPECT_NEAR(run.x, 0.5f, 0.25f);
    EXPECT_GT(run.y, 0.15f);
    EXPECT_LT(run.y, 0.6f);
}

// An effect's camera trigger shakes the camera itself (not the framing
// nodes above it), the strong shake more than the light one, and the camera
// comes back exactly to rest.
TEST_F(ContentCameraTest, EffectShakesMoveTheCameraAndSettle) {
    engine::SceneObject* effect = game.Host().App()->Owner().GetScene().CreateObject("Effect");
    auto* fx = effect->AddComponent<toolkit::FX>();
    engine::Transform& cam = Camera().GetTransform();
    engine::Transform& boom = *cam.Parent();
    Seconds(2.0f);
    const glm::vec3 boomAtRest = boom.LocalPosition();
    float peak[2] = {0.0f, 0.0f};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        fx->cameraTrigger = i == 0 ? "Shake" : "ShakeSmall";
        fx->Play();
        float roll = 0.0f;
        for (int f = 0; f < 24; ++f) {
            game.RunFrames(1);
            peak[i] = std::max(peak[i], glm::length(cam.LocalPosition()));
            roll = std::max(roll, std::abs(engine::MathUtil::ToEuler(cam.LocalRotation()).z));
        }
        EXPECT_GT(roll, 0.2f);
        EXPECT_EQ(boom.LocalPosition(), boomAtRest) << "the framing is untouched";
        Seconds(0.3f);
        EXPECT_EQ(cam.LocalPosition(), glm::vec3(0.0f));
        EXPECT_LT(engine::MathUtil::Angle(cam.LocalRotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
    }
    EXPECT_GT(peak[0], 0.1f);
    EXPECT_GT(peak[0], 2.0f * peak[1]);
}

// A revive brings the run back without restarting the camera's start: the
// rig gets "Revive" and never "Go", while a normal start sends "Go".
TEST_F(ContentCameraTest, ARevivesSendsReviveAndNeverGo) {
    std::vector<std::string> entered;
    RigAnim().onStateEnter.Add([&](const std::string& s) { entered.push_back(s); });
    game.Go();
    EXPECT_TRUE(RigAnim().IsTriggerPending("Go"));
    Seconds(1.0f);
    EXPECT_EQ(entered, std::vector<std::string>{"Run"});

    game.Core().GameOver();
    Seconds(1.0f);
    entered.clear();
    game.Core().Revive();
    EXPECT_EQ(game.State(), "GS_STARTED");
    EXPECT_TRUE(RigAnim().IsTriggerPending("Revive"));
    EXPECT_FALSE(RigAnim().IsTriggerPending("Go"));
    Seconds(1.5f);
    EXPECT_EQ(entered, (std::vector<std::string>{"Revive", "Run"}));
}

}  // namespace

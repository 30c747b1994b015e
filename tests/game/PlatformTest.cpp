/*
 * Runs moving platforms in a live scene at 60 ticks a second and compares their position, yaw,
 * direction and start state with values worked out by hand for a given step count. A test creates
 * an inactive platform, fills its public fields and then activates it, so the platform's creation
 * code sees the final settings. From there the ticks drive the motion, and the test reads the
 * transform back. The trigger test adds a running character, whose contact starts the platform
 * instead of its activation.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "game/player/TriggerMovingPlatformeHandler.h"
#include "game/track/MovingPlatforme.h"
#include "game/track/TriggerMovingPlatforme.h"
#include "tests/game/PlayerTestFixture.h"

namespace game::testing {
namespace {

using engine::MathUtil::Euler;

class PlatformTest : public PlayerTestBase {
protected:
    // A platform at `at`, filled in before its creation runs.
    MovingPlatforme* Platform(const glm::vec3& at = glm::vec3(0.0f), engine::Transform* parent = nullptr) {
        // Without a parent the platform hangs under the dynamic container, like the fixture's
        // boxes and elements.
        engine::SceneObject* o = scene.CreateObject("Platform", parent ? parent : &dynamicCont->GetTransform());
        o->SetActive(false);
        // This is a world position even under a parent, so a platform placed at its holder's
        // position starts at local zero.
        o->GetTransform().SetPosition(at);
        // There is one slot: a second Platform() before Go() would overwrite it and leave the
        // first platform inactive.
        pending = o;
        return o->AddComponent<MovingPlatforme>();
    }
    // Clearing the slot makes a repeated call harmless.
    void Go() {
        if (pending) pending->SetActive(true);
        pending = nullptr;
    }
    // Runs whole physics steps (one per frame at 60 fps).
    void Steps(int n) { Frames(n); }
    static glm::vec3 Pos(const MovingPlatforme* p) { return p->GetTransform().Position(); }
    static float Yaw(const MovingPlatforme* p) { return p->GetTransform().EulerAngles().y; }

    engine::SceneObject* pending = nullptr;
};

// One step at 60 fps moves a 4-unit slide of 2 s by 1/30 of a unit.
constexpr float kStepTolerance = 0.07f;
// A 90 degree turn of 1 s moves 1.5 degrees a step; the turnaround may fall
// one step either way.
constexpr float kYawTolerance = 3.1f;

TEST_F(PlatformTest, SlidesFollowTheirLoopRules) {
    // Steps count from the activation, and z is the offset from the start at z 10.
    struct Sample { int step; float z; };
    struct Case { const char* name; bool pingpong, oneLoop; std::vector<Sample> samples; };
    const std::vector<Case> cases = {
        {"there and back", true, false, {{60, 2}, {120, 4}, {180, 2}, {240, 0}, {300, 2}}},
        {"there and back once", true, true, {{120, 4}, {240, 0}, {330, 0}}},
        {"there and jump back", false, false, {{60, 2}, {118, 3.93f}, {122, 0.07f}, {180, 2}}},
        {"there once", false, true, {{60, 2}, {120, 4}, {200, 4}}},
    };
    for (const Case& k : cases) {
        // The non-zero x lets the check below catch a slide that drops the axes it does not move
        // along.
        MovingPlatforme* p = Platform({1.0f, 0.0f, 10.0f});
        // 2 s is 120 steps one way, so a there-and-back loop takes 240: step 180 is halfway home
        // at 2, and step 300 is halfway out again. Without ping-pong, step 118 gives 118/120 * 4 =
        // 3.93 and step 122 is 2 steps into the next loop at 0.07. The samples avoid step 120
        // there, because the jump falls on it.
        p->moveDuration = 2.0f;
        p->moveDelta = {0.0f, 0.0f, 4.0f};
        p->pingpong = k.pingpong;
        p->oneLoop = k.oneLoop;
        Go();
        int done = 0;
        for (const Sample& s : k.samples) {
            // Sample steps are totals, so just the difference is run: 60, then 120 - 60.
            Steps(s.step - done);
            done = s.step;
            EXPECT_NEAR(Pos(p).z, 10.0f + s.z, kStepTolerance) << k.name << " at step " << s.step;
            EXPECT_EQ(Pos(p).x, 1.0f) << k.name;
        }
        // The cases share one scene, so a finished platform is switched off before the next is
        // made.
        p->Owner().SetActive(false);
    }
}

// The samples sit on both sides of the turns at steps 120 and 240. The direction carries the full
// length of the delta, 4 units, and is not normalised.
TEST_F(PlatformTest, APingPongSlideTurnsItsDirectionAtEachEnd) {
    MovingPlatforme* p = Platform();
    p->moveDuration = 2.0f;
    p->moveDelta = {0.0f, 0.0f, 4.0f};
    Go();
    const glm::vec3 out(0.0f, 0.0f, 4.0f);
    std::vector<std::pair<int, glm::vec3>> expected = {{100, out}, {140, -out}, {230, -out}, {250, out}};
    int done = 0;
    for (auto& [step, dir] : expected) {
        Steps(step - done);
        done = step;
        EXPECT_NEAR(glm::distance(p->CurLookDir(), dir), 0.0f, 1e-4f) << "at step " << step;
    }
}

TEST_F(PlatformTest, RotationsSwingOrSnapBack) {
    // `inverse` is expected to be true just on the way back of a swing.
    struct Sample { int step; float yaw; bool inverse; };
    struct Case { const char* name; bool pingpong, oneLoop; std::vector<Sample> samples; };
    const std::vector<Case> cases = {
        {"swing", true, false, {{30, 45, false}, {58, 87, false}, {90, 45, true}, {118, 3, true}, {150, 45, false}}},
        {"turn and snap back", false, false, {{30, 45, false}, {59, 88.5f, false}, {61, 1.5f, false}}},
        {"turn once", false, true, {{58, 87, false}, {120, 90, false}}},
    };
    for (const Case& k : cases) {
        MovingPlatforme* p = Platform();
        // 60 steps for 90 degrees is 1.5 a step: step 58 gives 87, and on the way back step 118
        // gives 90 - 58 * 1.5 = 3. The snapping case is at 88.5 on step 59 and at 1.5 on step 61.
        p->moveRotationDuration = 1.0f;
        p->rotationDelta = {0.0f, 90.0f, 0.0f};
        p->pingpong = k.pingpong;
        p->oneLoop = k.oneLoop;
        Go();
        int done = 0;
        for (const Sample& s : k.samples) {
            Steps(s.step - done);
            done = s.step;
            EXPECT_NEAR(Yaw(p), s.yaw, kYawTolerance) << k.name << " at step " << s.step;
            EXPECT_EQ(p->NeedInverseRot(), s.inverse) << k.name << " at step " << s.step;
        }
        p->Owner().SetActive(false);
    }
}

TEST_F(PlatformTest, SlideAndRotationRunTogether) {
    MovingPlatforme* p = Platform();
    p->moveDuration = 2.0f;
    p->moveDelta = {4.0f, 0.0f, 0.0f};
    p->moveRotationDuration = 2.0f;
    p->rotationDelta = {0.0f, 180.0f, 0.0f};
    Go();
    // Half of the 120 steps, so half of both deltas: 2 units and 90 degrees.
    Steps(60);
    EXPECT_NEAR(Pos(p).x, 2.0f, kStepTolerance);
    EXPECT_NEAR(Yaw(p), 90.0f, kYawTolerance);
}

TEST_F(PlatformTest, LocalPlatformsMoveInTheirParentsSpace) {
    engine::SceneObject* holder = scene.CreateObject("Holder", &dynamicCont->GetTransform());
    // The yaw of 90 degrees makes local and world axes differ; with an unturned holder the test
    // could not tell the two spaces apart.
    holder->GetTransform().SetPositionAndRotation({5.0f, 0.0f, 5.0f}, Euler(0.0f, 90.0f, 0.0f));
    MovingPlatforme* p = Platform({5.0f, 0.0f, 5.0f}, &holder->GetTransform());
    p->local = true;
    p->moveDuration = 2.0f;
    p->moveDelta = {0.0f, 0.0f, 4.0f};
    Go();
    Steps(1);
    // The parent's +z is the world's +x.
    EXPECT_NEAR(glm::distance(p->CurLookDir(), glm::vec3(4.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
    // Together with the first step this makes 120, the far end: world x is 5 + 4 = 9, while the
    // local offset is 4 along z.
    Steps(119);
    EXPECT_NEAR(glm::distance(Pos(p), glm::vec3(9.0f, 0.0f, 5.0f)), 0.0f, kStepTolerance);
    EXPECT_NEAR(p->GetTransform().LocalPosition().z, 4.0f, kStepTolerance);
}

TEST_F(PlatformTest, TheDelayIsWaitedOnceAndAResetGoesBackToTheStart) {
    MovingPlatforme* p = Platform({0.0f, 0.0f, 10.0f});
    p->moveDuration = 2.0f;
    p->moveDelta = {0.0f, 0.0f, 4.0f};
    p->delayBeforeStart = 1.5f;
    Go();
    // The delay of 1.5 s is 90 steps, and the exact comparison demands that not even a first small
    // move has happened by then.
    Steps(90);
    EXPECT_EQ(Pos(p).z, 10.0f);
    Steps(60);
    EXPECT_NEAR(Pos(p).z, 12.0f, kStepTolerance);

    // The reset acts within the call: the start position is checked before another tick runs.
    p->ResetMovingPlatform();
    EXPECT_FALSE(p->Started());
    EXPECT_EQ(Pos(p).z, 10.0f);
    p->ActivatePlateforme(true);
    // 30 of 120 steps cover 1 unit; waiting out the delay again would leave the platform at 10.
    Steps(30);
    EXPECT_NEAR(Pos(p).z, 11.0f, kStepTolerance);  // no second delay
}

TEST_F(PlatformTest, ATriggeredPlatformWaitsForTheCharacterAndIsNotRestarted) {
    auto* trigger = Element<TriggerMovingPlatforme>({0.0f, 1.0f, 3.0f});
    engine::SceneObject* barrier = scene.CreateObject("Barrier", &dynamicCont->GetTransform());
    trigger->_ListObjectToDisable = {barrier};
    // The trigger goes live before the platform that refers to it; the platform is expected in its
    // list a few frames later.
    Activate();
    MovingPlatforme* p = Platform({0.0f, 0.0f, 30.0f});
    p->moveDuration = 2.0f;
    p->moveDelta = {4.0f, 0.0f, 0.0f};
    p->triggerMoving = trigger;
    Go();

    TestCharacter c = MakeCharacter();
    // MakeCharacter does not add this handler, so it goes on the mover here, next to the other
    // contact handlers.
    c.mover->AddComponent<TriggerMovingPlatformeHandler>();
    Frames(5);
    ASSERT_EQ(trigger->Platformes().size(), 1u);
    p->ActivatePlateforme(true);  // a triggered platform keeps waiting
    Frames(20);
    EXPECT_FALSE(p->Started());
    EXPECT_EQ(Pos(p).x, 0.0f);

    c.player->Go();
    // The bound of 120 frames turns a missed contact into a failed assertion instead of an endless
    // loop.
    for (int i = 0; i < 120 && !p->Started(); ++i) Frames(1);
    ASSERT_TRUE(p->Started());
    EXPECT_FALSE(barrier->ActiveSelf());
    Frames(30);
    const float x = Pos(p).x;
    // 30 steps at 4/120 a step make about 1 unit, so 0.5 leaves a margin.
    EXPECT_GT(x, 0.5f);
    // A restart would put x back near 0 and fail the comparison with the value saved above.
    trigger->ActiveObstacle();  // entering again changes nothing
    Frames(1);
    EXPECT_GT(Pos(p).x, x);
}

TEST_F(PlatformTest, WithoutDurationsNothingMoves) {
    MovingPlatforme* p = Platform({0.0f, 0.0f, 10.0f});
    p->moveDelta = {4.0f, 0.0f, 0.0f};
    p->rotationDelta = {0.0f, 90.0f, 0.0f};
    Go();
    Steps(60);
    // Having nothing to animate does not keep a platform from counting as started.
    EXPECT_TRUE(p->Started());
    EXPECT_EQ(Pos(p), glm::vec3(0.0f, 0.0f, 10.0f));
    EXPECT_NEAR(Yaw(p), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace game::testing

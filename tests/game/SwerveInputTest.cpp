/*
 * Covers steering in two layers. The first group feeds finger positions straight into the swerve
 * handler and checks the target x, its limits from the level width, walls and obstacles, and what
 * happens when control is switched off and on. The second feeds touch phases into the engine's
 * input and records which calls an input controller passes to its listener. Limits depend on a
 * physics probe, so a test that adds boxes runs a frame before reading them.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "game/player/InputController.h"
#include "tests/game/PlayerTestFixture.h"
#include "toolkit/util/UIUtils.h"

namespace game::testing {
namespace {

// 1920 pixels high (the input's start-up screen) and sensibility 20: 96 px = 1 unit.
constexpr float kPxPerUnit = 1920.0f / 20.0f;

class SwerveInputTest : public PlayerTestBase {
protected:
    void SetUp() override {
        PlayerTestBase::SetUp();
        c = MakeCharacter();
        c.swerve->ActiveControl(true);
        Frames(1);  // one physics step probes the walls
    }
    // Leaves the finger down, so a test can go on moving it or lift it itself. Only x changes.
    void Drag(float fromX, float toX) {
        c.swerve->InputDown({fromX, 500.0f, 0.0f});
        c.swerve->InputMove({toX, 500.0f, 0.0f});
    }
    TestCharacter c;
};

TEST_F(SwerveInputTest, DragMovesTheTargetTowardTheFingerSide) {
    struct Case { float dragPx; float expected; };
    // No frame runs between the cases, so the character stays at x = 0 and each new drag is
    // measured from there, not from the target of the one before.
    for (const Case& k : std::vector<Case>{{96.0f, 1.0f}, {-96.0f, -1.0f}, {192.0f, 2.0f}, {0.0f, 0.0f}}) {
        Drag(1000.0f, 1000.0f + k.dragPx);
        EXPECT_NEAR(c.swerve->TargetWorldX(), k.expected, 1e-4f) << "drag " << k.dragPx;
        c.swerve->InputUp();
    }
}

TEST_F(SwerveInputTest, WithoutWallsTheLimitsAreHalfTheLevelWidth) {
    // The character's movement hands the level width (6) to the handler.
    EXPECT_FLOAT_EQ(c.swerve->trackWidth, 6.0f);
    EXPECT_FALSE(c.swerve->HitRight());
    EXPECT_FALSE(c.swerve->HitLeft());
    EXPECT_NEAR(c.swerve->Right(), 3.0f, 1e-4f);
    EXPECT_NEAR(c.swerve->Left(), -3.0f, 1e-4f);

    // Ten units is far past the limit of 3 on either side, so the result is the limit itself.
    Drag(500.0f, 500.0f + 10.0f * kPxPerUnit);
    Frames(1);
    EXPECT_NEAR(c.swerve->TargetWorldX(), 3.0f, 1e-4f);
    Drag(500.0f, 500.0f - 10.0f * kPxPerUnit);
    Frames(1);
    EXPECT_NEAR(c.swerve->TargetWorldX(), -3.0f, 1e-4f);
}

TEST_F(SwerveInputTest, WallsOnTheWallLayerClampTheTarget) {
    // A wall whose face is 1 unit right of the character, another 2 units left;
    // a nearer box on another layer changes nothing.
    Box("Wall", {1.5f, 0.0f, 0.0f}, {1.0f, 4.0f, 40.0f});
    Box("Wall", {-2.5f, 0.0f, 0.0f}, {1.0f, 4.0f, 40.0f});
    // Its near face is at 0.3, closer than the wall; if the probe did not filter by layer, the
    // right limit would shrink.
    Box("Default", {0.8f, 0.0f, 0.0f}, {1.0f, 4.0f, 40.0f});
    Frames(1);
    EXPECT_TRUE(c.swerve->HitRight());
    EXPECT_TRUE(c.swerve->HitLeft());
    EXPECT_FALSE(c.swerve->HitForward());
    EXPECT_NEAR(c.swerve->Right(), 0.7f, 1e-3f);
    EXPECT_NEAR(c.swerve->Left(), -1.7f, 1e-3f);

    Drag(500.0f, 500.0f + 5.0f * kPxPerUnit);
    Frames(1);
    EXPECT_NEAR(c.swerve->TargetWorldX(), 0.7f, 1e-3f);
}

TEST_F(SwerveInputTest, DraggingBackFromAWallLeavesItAtOnce) {
    Drag(500.0f, 500.0f + 3.0f * kPxPerUnit + 300.0f);  // 300 px past the right limit
    Frames(1);
    ASSERT_NEAR(c.swerve->TargetWorldX(), 3.0f, 1e-4f);
    // The finger comes back 50 px and the target follows at once to 3 - 50 / 96, about 2.48. The
    // 300 px of overshoot must be dropped when the target is clamped, or the finger would first
    // have to undo them with no visible effect.
    c.swerve->InputMove({500.0f + 3.0f * kPxPerUnit + 250.0f, 500.0f, 0.0f});
    EXPECT_NEAR(c.swerve->TargetWorldX(), 3.0f - 50.0f / kPxPerUnit, 1e-4f);
}

TEST_F(SwerveInputTest, AnObstacleAheadClosesTheSideItsOriginStandsOn) {
    struct Case { float originX; bool closesRight; };
    // Each box is 1.4 wide and so covers x = 0, straight ahead of the character. The side is
    // chosen by the box's origin, and the limit is measured from that origin, not from a face: 0.5
    // closes the right at 0.2. An origin at exactly 0 counts as left and puts the left limit at
    // 0.3, beyond the character's own x.
    for (const Case& k : std::vector<Case>{{0.5f, true}, {-0.5f, false}, {0.0f, false}}) {
        engine::SceneObject* obstacle = Box("Wall", {k.originX, 0.0f, 1.5f}, {1.4f, 4.0f, 0.4f});
        Frames(1);
        EXPECT_TRUE(c.swerve->HitForward());
        if (k.closesRight) {
            EXPECT_NEAR(c.swerve->Right(), k.originX - 0.3f, 1e-3f) << k.originX;
            EXPECT_NEAR(c.swerve->Left(), -3.0f, 1e-3f);
        } else {
            EXPECT_NEAR(c.swerve->Left(), k.originX + 0.3f, 1e-3f) << k.originX;
            EXPECT_NEAR(c.swerve->Right(), 3.0f, 1e-3f);
        }
        // Removed at once, so the probe in the next case does not still meet this box.
        scene.DestroyImmediate(obstacle);
    }
}

// The value is the step between the last two positions, not the distance from where the finger
// went down: 530 to 510 gives -20, although the finger is still 10 px right of its start.
TEST_F(SwerveInputTest, DeltaXFollowsTheLastFingerMovement) {
    c.swerve->InputDown({500.0f, 500.0f, 0.0f});
    EXPECT_EQ(c.swerve->DeltaX(), 0.0f);
    c.swerve->InputMove({530.0f, 500.0f, 0.0f});
    EXPECT_FLOAT_EQ(c.swerve->DeltaX(), 30.0f);
    c.swerve->InputMove({510.0f, 500.0f, 0.0f});
    EXPECT_FLOAT_EQ(c.swerve->DeltaX(), -20.0f);
    c.swerve->InputMove({510.0f, 500.0f, 0.0f});  // a resting finger
    EXPECT_EQ(c.swerve->DeltaX(), 0.0f);
    c.swerve->InputMove({540.0f, 500.0f, 0.0f});
    c.swerve->InputUp();
    EXPECT_EQ(c.swerve->DeltaX(), 0.0f);
}

TEST_F(SwerveInputTest, SwitchingTheControlBackOnSteersFromWhereTheCharacterIs) {
    Drag(500.0f, 500.0f + kPxPerUnit);
    c.mover->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});  // the character got there
    c.swerve->ActiveControl(false);
    c.swerve->InputMove({500.0f + 2.0f * kPxPerUnit, 500.0f, 0.0f});  // ignored, but remembered
    EXPECT_NEAR(c.swerve->TargetWorldX(), 1.0f, 1e-4f);
    c.swerve->ActiveControl(true);
    EXPECT_NEAR(c.swerve->TargetWorldX(), 1.0f, 1e-4f);  // no jump
    // The finger moved from 2 to 3 units, so the target gains 1 and reaches 2. Had the move made
    // while control was off not been remembered, the step would count from 1 unit and the target
    // would reach 3.
    c.swerve->InputMove({500.0f + 3.0f * kPxPerUnit, 500.0f, 0.0f});
    EXPECT_NEAR(c.swerve->TargetWorldX(), 2.0f, 1e-4f);
}

// ------------------------------------------------------------ touch phases

struct RecordingListener : IInputsListener {
    std::vector<std::string> calls;
    void InputDown(glm::vec3 p) override { calls.push_back("down " + std::to_string(static_cast<int>(p.x))); }
    void InputMove(glm::vec3 p) override { calls.push_back("move " + std::to_string(static_cast<int>(p.x))); }
    void InputUp() override { calls.push_back("up"); }
    void InputCancel() override { calls.push_back("cancel"); }
};

// Replaces the choice of listener with a plain pointer, so the handling of touch phases can be
// tested without a player.
class TestInputController : public InputController {
public:
    RecordingListener* listener = nullptr;

protected:
    IInputsListener* CurrentListener() const override { return listener; }
};

class TouchPhaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Input::Reset();
        controller = scene.CreateObject("Input")->AddComponent<TestInputController>();
        controller->listener = &listener;
    }
    // The hit tester is shared by the whole process; left in place, it would go on blocking
    // touches in later tests.
    void TearDown() override { toolkit::UIUtils::SetHitTester(nullptr); }

    // One frame with the given touch events for `finger` (none: the finger rests).
    void Frame(std::optional<engine::TouchPhase> phase = std::nullopt, float x = 0.0f, int finger = 0) {
        engine::Input::BeginFrame();
        if (phase) engine::Input::FeedTouch(finger, {x, 300.0f}, *phase);
        scene.Tick(1.0f / 60.0f);
    }

    engine::Scene scene;
    RecordingListener listener;
    TestInputController* controller = nullptr;
};

TEST_F(TouchPhaseTest, DownMoveRestAndUpReachTheListener) {
    Frame(engine::TouchPhase::Began, 100.0f);
    Frame(engine::TouchPhase::Moved, 150.0f);
    Frame();  // held still: a move at the same place
    Frame(engine::TouchPhase::Ended, 150.0f);
    Frame();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"down 100", "move 150", "move 150", "up"}));
}

// Neither an up nor a cancel reaches the listener, and the frame after it stays silent as well.
TEST_F(TouchPhaseTest, ACancelledTouchSendsNothing) {
    Frame(engine::TouchPhase::Began, 100.0f);
    Frame(engine::TouchPhase::Canceled, 120.0f);
    Frame();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"down 100"}));
}

TEST_F(TouchPhaseTest, ATouchThatBeginsOverTheInterfaceIsIgnoredForItsWholeLife) {
    // A button covers the left of the screen.
    toolkit::UIUtils::SetHitTester([](const glm::vec2& p) {
        return p.x < 200.0f ? std::vector<toolkit::UIHit>{{true, false}} : std::vector<toolkit::UIHit>{};
    });
    Frame(engine::TouchPhase::Began, 100.0f);
    // Whether a touch counts is decided where it begins, so leaving the button does not make it
    // valid.
    Frame(engine::TouchPhase::Moved, 400.0f);  // slides off the button
    Frame(engine::TouchPhase::Ended, 400.0f);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_FALSE(controller->DownValid());

    Frame(engine::TouchPhase::Began, 300.0f);  // a new touch away from it steers
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"down 300"}));
}

TEST_F(TouchPhaseTest, OnlyTheFirstFingerSteers) {
    Frame(engine::TouchPhase::Began, 100.0f);
    Frame(engine::TouchPhase::Began, 700.0f, 1);
    Frame(engine::TouchPhase::Moved, 800.0f, 1);
    // The two moves come from the first finger, which rests at 100 during the frames in which the
    // second one lands and moves.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"down 100", "move 100", "move 100"}));
}

}  // namespace
}  // namespace game::testing

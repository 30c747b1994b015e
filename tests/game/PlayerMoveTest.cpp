/*
 * Drives a complete character through a live scene and checks how running, steering, waiting,
 * ground height, losing, reviving and the shop display change it. A typical test sets the tuning,
 * features and ground first, builds the character, calls Go() and then advances frames, reading
 * forward progress from the root and sideways offset or height from the mover below it. Tests that
 * loop over cases share one scene, so they switch the old character off before building the next.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "game/run/Checkpoints.h"
#include "tests/game/PlayerTestFixture.h"
#include "toolkit/ab/ABFeatures.h"

namespace game::testing {
namespace {

class PlayerMoveTest : public PlayerTestBase {
protected:
    // The base has to run first, since it creates `def`. Game over at zero is switched off because
    // one of the speed cases runs at richness 0.
    void SetUp() override {
        PlayerTestBase::SetUp();
        def->player.gameOverAt0 = false;
    }
    // Forward progress is on the root; the sideways offset and the height are on the mover.
    float Z(const TestCharacter& c) const { return c.player->GetTransform().Position().z; }
};

TEST(PlayerWrapAngleTest, WrapsIntoTheHalfTurnKeepingTheSign) {
    // Angles above 180 come down by whole turns, as 540 - 360 = 180 and 190 - 360 = -170. 180
    // itself stays, and so does -200: a negative input comes back unchanged.
    struct Case { float in, out; };
    for (const Case& k : std::vector<Case>{{270, -90}, {180, 180}, {-200, -200}, {540, 180}, {190, -170}, {-90, -90}})
        EXPECT_FLOAT_EQ(MovePlayer::WrapAngle(k.in), k.out) << k.in;
}

TEST_F(PlayerMoveTest, ForwardSpeedFollowsRichnessOnlyWhenSlowWhenPoor) {
    // With slowSpeedWhenPoor the expected speed is 6 * (1 + richness / 100), so richness 50 gives
    // 9. Without it, richness has no effect and RunningSpeed applies.
    struct Case { bool slowWhenPoor; int richness; float unitsPerSecond; };
    for (const Case& k : std::vector<Case>{{true, 0, 6.0f}, {true, 50, 9.0f}, {true, 100, 12.0f}, {false, 50, 6.0f}}) {
        def->player.slowSpeedWhenPoor = k.slowWhenPoor;
        TestCharacter c = MakeCharacter();
        c.rich->SetRichPoorValue(k.richness, true);
        c.player->Go();
        // 60 frames are one second, so the distance covered reads directly as units per second.
        Frames(60);
        EXPECT_NEAR(Z(c), k.unitsPerSecond, 0.05f) << k.richness;
        EXPECT_NEAR(c.move->Speed(), k.unitsPerSecond / 6.0f, 0.01f);  // measured against RunningSpeed
        EXPECT_NEAR(c.anim->GetFloat("Speed"), c.move->Speed(), 1e-5f);
        c.player->Owner().SetActive(false);
    }
}

TEST_F(PlayerMoveTest, NothingMovesBeforeTheStart) {
    TestCharacter c = MakeCharacter();
    Frames(30);
    EXPECT_EQ(Z(c), 0.0f);
    // The steering is off too, so a finger on the screen cannot shift a character that is still
    // waiting for Go().
    EXPECT_FALSE(c.swerve->CanMove());
    EXPECT_EQ(c.move->Speed(), 0.0f);
}

TEST_F(PlayerMoveTest, SteeringGlidesTowardTheTargetAndLeansWhileTheFingerMoves) {
    TestCharacter c = MakeCharacter();
    c.player->Go();
    c.swerve->InputDown({500.0f, 500.0f, 0.0f});
    // 96 pixels of finger travel stand for 1 unit sideways, the value the mover settles on below.
    c.swerve->InputMove({500.0f + 96.0f, 500.0f, 0.0f});
    Frames(1);
    const float x1 = c.mover->GetTransform().LocalPosition().x;
    EXPECT_GT(x1, 0.0f);
    EXPECT_LT(x1, 1.0f);  // smoothed, not a jump
    EXPECT_GT(c.move->DesiredRotVisual(), 0.0f);  // leaning right
    // Lifting the finger keeps the target: the mover still finishes its way to 1. One second is
    // over twelve times the smoothing time of 0.08 s.
    c.swerve->InputUp();
    Frames(60);
    EXPECT_NEAR(c.mover->GetTransform().LocalPosition().x, 1.0f, 1e-3f);
    EXPECT_EQ(c.move->DesiredRotVisual(), 0.0f);  // straight again once the finger rests
}

TEST_F(PlayerMoveTest, AWaitStandsStillWithTheSteeringOff) {
    TestCharacter c = MakeCharacter();
    c.player->Go();
    Frames(1);
    const float z = Z(c);
    // The steering goes off within the call, before another frame runs.
    c.move->WaitBeforeMove(1.5f);
    EXPECT_FALSE(c.swerve->CanMove());
    int still = 0;
    // The limit of 200 frames ends the loop if the wait never runs out; 1.5 s should take 90.
    while (c.move->NeedWaitToMove() > 0 && still < 200) {
        Frames(1);
        ++still;
    }
    EXPECT_NEAR(still, 90, 1);  // whole physics steps
    EXPECT_EQ(Z(c), z);  // the step that ends the wait does not move either
    EXPECT_TRUE(c.swerve->CanMove());
    EXPECT_EQ(c.anim->GetFloat("Speed"), 0.0f);
    // The first frame after the wait moves again.
    Frames(1);
    EXPECT_GT(Z(c), z);
}

TEST_F(PlayerMoveTest, AWaitOfNoTimeLeavesTheSteeringOn) {
    // Zero and negative times count as no wait: the steering stays on and the run continues at
    // once.
    for (float time : {0.0f, -1.0f}) {
        TestCharacter c = MakeCharacter();
        c.player->Go();
        c.move->WaitBeforeMove(time);
        EXPECT_TRUE(c.swerve->CanMove()) << time;
        const float z = Z(c);
        Frames(2);
        EXPECT_GT(Z(c), z) << time;
        c.player->Owner().SetActive(false);
    }
}

TEST_F(PlayerMoveTest, OnDifferentPathsTheCharacterGlidesDownStepsAndSnapsSmallOnes) {
    // The three boxes meet at z 6 and z 10. The first step down is 0.2, below minDistSnapGround of
    // 0.3, so it is snapped; the second is 2.0, above that limit but within the ray length of 8,
    // so it is glided.
    Box("Ground", {0.0f, -0.5f, 2.0f}, {6.0f, 1.0f, 8.0f});     // top 0 up to z 6
    Box("Ground", {0.0f, -0.7f, 8.0f}, {6.0f, 1.0f, 4.0f});     // a small step: top -0.2
    Box("Ground", {0.0f, -2.7f, 30.0f}, {6.0f, 1.0f, 40.0f});   // a drop: top -2.2
    // Both rounds run over the same ground, so the feature alone accounts for the difference:
    // without it the height stays at 0 past both edges.
    for (bool differentPath : {true, false}) {
        if (differentPath) SetFeatures({toolkit::ABFeatures::Different_Path});
        else SetFeatures({});
        TestCharacter c = MakeCharacter();
        c.player->Go();
        auto height = [&] { return c.mover->GetTransform().Position().y; };
        while (Z(c) < 7.0f) Frames(1);
        EXPECT_NEAR(height(), differentPath ? -0.2f : 0.0f, 1e-4f);  // snapped at once
        EXPECT_FALSE(c.umbrella->ActiveSelf());

        while (Z(c) < 10.5f) Frames(1);
        if (differentPath) {
            EXPECT_TRUE(c.umbrella->ActiveSelf());
            EXPECT_TRUE(c.anim->GetBool("Flying"));
            EXPECT_GT(height(), -2.2f);  // gliding, not dropped
            EXPECT_LT(height(), -0.2f);
            // Two seconds against a smoothing time of 0.3 s is enough to land, and landing puts
            // the umbrella away.
            Frames(120);
            EXPECT_NEAR(height(), -2.2f, 1e-3f);
            EXPECT_FALSE(c.umbrella->ActiveSelf());
        } else {
            EXPECT_EQ(height(), 0.0f);
            EXPECT_FALSE(c.umbrella->ActiveSelf());
        }
        c.player->Owner().SetActive(false);
    }
}

// The fixture places the umbrella under the root. It must end up under the hand with its local
// offset unchanged, so it follows the hand instead of keeping its old world position.
TEST_F(PlayerMoveTest, TheUmbrellaIsHeldInTheRightHand) {
    TestCharacter c = MakeCharacter();
    EXPECT_EQ(c.umbrella->GetTransform().Parent()->Owner().Name(), "mixamorig:RightHand");
    EXPECT_EQ(c.umbrella->GetTransform().LocalPosition(), glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_FALSE(c.umbrella->ActiveSelf());
}

TEST_F(PlayerMoveTest, ReviveComesBackWhereTheCheckpointRulesSay) {
    struct Case { const char* name; bool feature; bool passCheckpoint; glm::vec3 expected; };
    const std::vector<Case> cases = {
        {"at the last checkpoint", true, true, {0.0f, 0.0f, 3.0f}},
        {"at the origin without one", true, false, {0.0f, 0.0f, 0.0f}},
        {"where it lost without the feature", false, false, {0.0f, 0.0f, 6.0f}},
    };
    for (const Case& k : cases) {
        if (k.feature) SetFeatures({toolkit::ABFeatures::Checkpoints});
        else SetFeatures({});
        Checkpoints* checkpoint = nullptr;
        if (k.passCheckpoint) {
            // The volume is half a unit deep around z 3, so the run to z 6 passes right through
            // it.
            checkpoint = Element<Checkpoints>({0.0f, 0.0f, 3.0f}, {6.0f, 4.0f, 0.5f});
            Activate();
        }
        TestCharacter c = MakeCharacter();
        c.player->Go();
        Frames(60);  // 6 units on
        // This also checks the cases without a checkpoint, where both sides are null.
        ASSERT_EQ(c.checkpoints->LastCheckpoint(), checkpoint) << k.name;
        // A turn taken after the checkpoint: new axis and heading.
        c.move->EndTurn();
        c.player->GetTransform().SetRotation(engine::MathUtil::Euler(0.0f, 90.0f, 0.0f));
        c.swerve->InputDown({500.0f, 500.0f, 0.0f});
        // The finger sets the steering target to 1.5 units and the mover is then put there
        // directly, so the revive has both a position and a target to clear.
        c.swerve->InputMove({500.0f + 1.5f * 96.0f, 500.0f, 0.0f});
        c.swerve->InputUp();
        c.mover->GetTransform().SetLocalPosition({1.5f, 0.0f, 0.0f});
        c.player->OnLose();
        ASSERT_TRUE(c.player->IsDie());

        c.player->Revive();
        EXPECT_FALSE(c.player->IsDie());
        EXPECT_TRUE(c.anim->IsTriggerPending("Revive"));
        const glm::vec3 p = c.player->GetTransform().Position();
        EXPECT_NEAR(glm::length(p - k.expected), 0.0f, 1e-3f) << k.name << " at z " << p.z;
        EXPECT_EQ(c.mover->GetTransform().LocalPosition(), glm::vec3(0.0f)) << k.name;
        // If just the position were cleared, the smoothing would pull the mover back toward 1.5
        // during these frames.
        Frames(30);
        EXPECT_NEAR(c.mover->GetTransform().LocalPosition().x, 0.0f, 1e-4f) << k.name;  // and stays there
        if (k.feature) {
            // Back on the axis and heading the run had there.
            EXPECT_TRUE(c.move->Verti()) << k.name;
            EXPECT_NEAR(c.player->GetTransform().EulerAngles().y, 0.0f, 1e-3f) << k.name;
        } else {
            EXPECT_FALSE(c.move->Verti()) << k.name;
        }
        c.player->Owner().SetActive(false);
        // Left active, this checkpoint would also be passed by the next case's character, which
        // expects none.
        if (checkpoint) checkpoint->Owner().SetActive(false);
    }
}

TEST_F(PlayerMoveTest, ALossStopsTheCharacterAndIsRaisedOnce) {
    TestCharacter c = MakeCharacter();
    int losses = 0;
    c.player->onLose.Add([&] { ++losses; });
    c.player->Go();
    // The character runs first, so that standing still afterwards shows an effect of the loss.
    Frames(10);
    c.player->OnLose();
    // The second call must not reach the listeners, or the counter would be 2.
    c.player->OnLose();
    EXPECT_EQ(losses, 1);
    EXPECT_TRUE(c.anim->IsTriggerPending("Lose"));
    EXPECT_FALSE(c.gauge->Owner().ActiveSelf());
    const float z = Z(c);
    Frames(10);
    EXPECT_EQ(Z(c), z);
    EXPECT_EQ(c.move->Speed(), 0.0f);
}

TEST_F(PlayerMoveTest, TheShopDisplayCyclesThroughTheLevels) {
    TestCharacter c = MakeCharacter();
    // 0.5 s is 30 frames, so each round of the loop below sees one change.
    c.player->shopModeChangeRichDelay = 0.5f;
    c.player->ShopSkinMode();
    EXPECT_TRUE(c.player->ShopMode());
    // The first level is shown by the call itself, before a frame runs.
    std::vector<int> shown{c.rich->RichPoor()};
    for (int i = 0; i < 5; ++i) {
        Frames(30);
        shown.push_back(c.rich->RichPoor());
    }
    // The values are the five level thresholds plus 1, and after 81 the cycle wraps to the first.
    EXPECT_EQ(shown, (std::vector<int>{1, 21, 41, 61, 81, 1}));
    c.player->ExitShopSkinMode();
    EXPECT_FALSE(c.player->ShopMode());
    // Leaving restores the starting richness, richValueStart.
    EXPECT_EQ(c.rich->RichPoor(), 20);
    Frames(60);
    EXPECT_EQ(c.rich->RichPoor(), 20);  // the cycle stopped
}

}  // namespace
}  // namespace game::testing

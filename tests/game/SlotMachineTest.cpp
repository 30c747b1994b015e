/*
 * Runs a slot machine against a character and checks the odds, the amounts drawn, the pause it
 * causes and its return to service after a revive. Some tests call the machine or its handler
 * directly, which isolates one rule; others tick frames until the running character reaches it.
 * Outcomes and amounts come from the shared random generator, which SetUp reseeds, so the
 * statistical checks give the same answer on each run. Model objects and ranges are filled in
 * before Activate().
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "game/track/SlotMachine.h"
#include "tests/game/PlayerTestFixture.h"
#include "toolkit/ab/ABFeatures.h"

namespace game::testing {
namespace {

class SlotMachineTest : public PlayerTestBase {
protected:
    void SetUp() override {
        PlayerTestBase::SetUp();
        def->player.gameOverAt0 = false;
        engine::Random::Shared() = engine::Random(1234);
    }
    // The win range yields 10 to 19 and the lose range can yield nothing but 5, so a test can tell
    // the outcome from the change in value. Both result models start hidden; one found active
    // later was shown by the machine. A test that uses the machine by hand passes a z of 50 to
    // keep it far from the character.
    SlotMachine* Machine(float z = 3.0f) {
        auto* m = Element<SlotMachine>({0.0f, 1.0f, z});
        m->visual = scene.CreateObject("Visual", &m->GetTransform());
        m->visualWin = scene.CreateObject("Win", &m->GetTransform());
        m->visualLoose = scene.CreateObject("Lose", &m->GetTransform());
        m->visualWin->SetActive(false);
        m->visualLoose->SetActive(false);
        m->TimeWaitBeforeMove = 1.5f;
        m->minMaxWin = {10.0f, 20.0f};
        m->minMaxLoose = {5.0f, 6.0f};
        Activate();
        return m;
    }
};

TEST_F(SlotMachineTest, PrctWinIsTheShareOfDrawsThatLose) {
    TestCharacter c = MakeCharacter();
    c.player->Go();
    SlotMachine* m = Machine(50.0f);
    struct Case { float prctWin; int minWins, maxWins; };
    // At 30 about 700 of 1000 draws should win, and the band of 50 either side is a little over
    // three standard deviations (about 14.5). The cases 0 and 100 allow no tolerance.
    for (const Case& k : std::vector<Case>{{0.0f, 1000, 1000}, {100.0f, 0, 0}, {30.0f, 650, 750}}) {
        m->prctWin = k.prctWin;
        int wins = 0;
        for (int i = 0; i < 1000; ++i) {
            // Puts the value back to 50 before each use, so a long row of wins or losses cannot
            // carry it to an extreme. The direct call draws again although the machine has been
            // used already.
            c.rich->SetRichPoorValue(50, true);
            if (m->UseSlotMachine(*c.rich)) ++wins;
        }
        EXPECT_GE(wins, k.minWins) << k.prctWin;
        EXPECT_LE(wins, k.maxWins) << k.prctWin;
    }
}

TEST_F(SlotMachineTest, AmountsAreDrawnBetweenTruncatedBoundsUpperExcluded) {
    struct Case { glm::vec2 range; int lo, hi; };
    for (const Case& k : std::vector<Case>{{{10.0f, 20.0f}, 10, 19}, {{10.9f, 20.9f}, 10, 19}, {{7.0f, 7.0f}, 7, 7}}) {
        // Both start outside any possible draw, so the first one replaces them. With ten values
        // and 2000 draws, missing either end by chance is practically impossible, which lets the
        // test demand the exact ends.
        int lo = 1000, hi = -1000;
        for (int i = 0; i < 2000; ++i) {
            const int a = SlotMachine::DrawAmount(k.range);
            lo = std::min(lo, a);
            hi = std::max(hi, a);
        }
        EXPECT_EQ(lo, k.lo);
        EXPECT_EQ(hi, k.hi);
    }
    engine::LogCapture log;
    EXPECT_EQ(SlotMachine::DrawAmount({12.0f, 4.0f}), 12);  // reversed: its lower bound, and a warning
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "reversed"));
}

TEST_F(SlotMachineTest, TheCharacterStandsAtTheMachineThenRunsOn) {
    SlotMachine* m = Machine();
    m->prctWin = 0.0f;  // always wins
    TestCharacter c = MakeCharacter();
    c.player->Go();
    int frames = 0;
    // The cap of 60 frames turns a machine that is never reached into a failed assertion instead
    // of an endless loop.
    while (!m->IsUse() && frames < 60) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(m->IsUse());
    EXPECT_TRUE(m->visualWin->ActiveSelf());
    EXPECT_FALSE(c.swerve->CanMove());
    EXPECT_TRUE(c.anim->IsTriggerPending("SlotMachineWin"));
    // The character starts at 20, so what lies above that is the amount won.
    const int won = c.rich->TargetRichPoor() - 20;
    EXPECT_GE(won, 10);
    EXPECT_LT(won, 20);

    const float z = c.player->GetTransform().Position().z;
    // At 60 frames a second 80 frames are 1.33 s and the 20 that follow make 1.67 s, so the two
    // groups of checks fall on either side of the 1.5 s wait.
    Frames(80);  // most of the 1.5 s wait
    EXPECT_FLOAT_EQ(c.player->GetTransform().Position().z, z);
    EXPECT_EQ(c.anim->GetFloat("Speed"), 0.0f);
    EXPECT_TRUE(m->visual->ActiveSelf());
    Frames(20);
    EXPECT_FALSE(m->visual->ActiveSelf());  // gone after TimeWaitBeforeMove
    EXPECT_TRUE(c.swerve->CanMove());
    EXPECT_GT(c.player->GetTransform().Position().z, z);
}

TEST_F(SlotMachineTest, WithoutBreaksTheCharacterKeepsRunning) {
    SetFeatures({toolkit::ABFeatures::No_Break_Walk_Event});
    SlotMachine* m = Machine();
    m->prctWin = 100.0f;  // always loses
    TestCharacter c = MakeCharacter();
    c.player->Go();
    Frames(60);
    ASSERT_TRUE(m->IsUse());
    EXPECT_FALSE(m->visual->ActiveSelf());  // at once
    EXPECT_TRUE(m->visualLoose->ActiveSelf());
    EXPECT_TRUE(c.anim->GetBool("SlotMachineLose_Top"));
    EXPECT_TRUE(c.swerve->CanMove());
    // The start value of 20 less the single possible loss of 5.
    EXPECT_EQ(c.rich->TargetRichPoor(), 15);
    EXPECT_NEAR(c.player->GetTransform().Position().z, 6.0f, 0.01f);  // never stopped
}

TEST_F(SlotMachineTest, AUsedMachineIsIgnoredUntilARevive) {
    SetFeatures({toolkit::ABFeatures::Checkpoints});
    SlotMachine* m = Machine(50.0f);
    TestCharacter c = MakeCharacter();
    auto* handler = c.mover->GetComponent<SlotMachineHandler>();
    int raised = 0;
    handler->onUseSlotMachine.Add([&](SlotMachine&) { ++raised; });
    auto* volume = m->Owner().GetComponent<engine::Collider>();
    // Calling the trigger by hand gives exact control over how often the volume is entered; the
    // second call must neither raise the event nor count as a use.
    handler->OnTriggerEnter(*volume);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(m->IsUse());
    handler->OnTriggerEnter(*volume);
    EXPECT_EQ(raised, 1);

    core->onRevive();
    EXPECT_FALSE(m->IsUse());
    EXPECT_TRUE(m->visual->ActiveSelf());
    EXPECT_FALSE(m->visualWin->ActiveSelf());
    EXPECT_FALSE(m->visualLoose->ActiveSelf());
    Frames(120);  // the hide planned before the revive does not come back
    EXPECT_TRUE(m->visual->ActiveSelf());
    handler->OnTriggerEnter(*volume);
    EXPECT_EQ(raised, 2);
}

// Machine() is not used here because it activates at once, and the three lists must be filled
// before that. One index is picked for all three lists, so the normal, win and lose models of a
// variant stay together.
TEST_F(SlotMachineTest, OneModelVariantIsShownIndexByIndex) {
    auto* m = Element<SlotMachine>({0.0f, 1.0f, 50.0f});
    for (int i = 0; i < 3; ++i) {
        m->listVisual.emplace_back(scene.CreateObject("V", &m->GetTransform()));
        m->listVisualWin.emplace_back(scene.CreateObject("W", &m->GetTransform()));
        m->listVisualLoose.emplace_back(scene.CreateObject("L", &m->GetTransform()));
    }
    Activate();
    int shown = -1;
    for (int i = 0; i < 3; ++i) {
        const bool on = m->listVisual[i]->ActiveSelf();
        EXPECT_EQ(m->listVisualWin[i]->ActiveSelf(), on);
        EXPECT_EQ(m->listVisualLoose[i]->ActiveSelf(), on);
        if (on) {
            // Fails if an earlier index was already shown; with the last check this proves that
            // exactly one is.
            EXPECT_EQ(shown, -1);
            shown = i;
        }
    }
    EXPECT_NE(shown, -1);
}

}  // namespace
}  // namespace game::testing

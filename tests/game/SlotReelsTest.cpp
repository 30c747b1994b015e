/*
 * Ties the text of the reels to the state of a slot machine: changing symbols for a while after a
 * use, then the win or lose text. One machine goes through a certain win and a certain loss, with
 * a revive before each, so the reels must also start over correctly.
 */
#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/ui/UiText.h"
#include "game/track/SlotMachine.h"
#include "game/track/SlotReels.h"
#include "tests/game/PlayerTestFixture.h"

namespace game::testing {
namespace {

class SlotReelsTest : public PlayerTestBase {
protected:
    void SetUp() override {
        PlayerTestBase::SetUp();
        def->player.gameOverAt0 = false;
        // The symbols may be random, so a fixed seed keeps the later comparison of two texts
        // repeatable.
        engine::Random::Shared() = engine::Random(99);
    }
};

TEST_F(SlotReelsTest, ReelsTurnWhileTheMachineDrawsThenShowItsResult) {
    SetFeatures({"Checkpoints"});  // a revive makes the machine ready again
    TestCharacter c = MakeCharacter();
    c.player->Go();
    auto* m = Element<SlotMachine>({0.0f, 1.0f, 50.0f});
    m->visualWin = scene.CreateObject("Win", &m->GetTransform());
    m->visualLoose = scene.CreateObject("Lose", &m->GetTransform());
    m->visualWin->SetActive(false);
    m->visualLoose->SetActive(false);
    m->minMaxWin = {10.0f, 20.0f};
    m->minMaxLoose = {5.0f, 6.0f};
    engine::SceneObject* symbols = scene.CreateObject("Symbols", &m->GetTransform());
    auto* text = symbols->AddComponent<engine::UiText>();
    auto* reels = symbols->AddComponent<SlotReels>();
    reels->spinSeconds = 0.5f;
    Activate();
    Frames(2);
    text->SetText(reels->idle);

    for (float prctWin : {0.0f, 100.0f}) {  // the share that loses: all wins, then all losses
        m->prctWin = prctWin;
        m->OnRevive();  // ready again, as after a revive
        // Gives the scene two ticks with the machine ready before it is used again.
        Frames(2);
        c.rich->SetRichPoorValue(50, true);
        const bool won = m->UseSlotMachine(*c.rich);
        // With a spin of 0.5 s, about 30 frames at 60 a second, the checks fall at frames 3 and 9,
        // while it turns, and at frame 39, after it has stopped.
        Frames(3);
        EXPECT_TRUE(reels->Spinning());
        const std::string first = text->text;
        Frames(6);
        EXPECT_NE(text->text, first) << "the symbols move";
        Frames(30);
        EXPECT_FALSE(reels->Spinning());
        EXPECT_EQ(text->text, won ? reels->win : reels->lose);
    }
}

}  // namespace
}  // namespace game::testing

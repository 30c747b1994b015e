/*
 * Checks how a character's richness moves and what follows from it: outfit, gauge, animator
 * values, losing, protection after a revive, and footsteps. Started builds a character, connects
 * its reports to the fixture's lists and starts it; a test then changes the money, steps frames by
 * hand and compares the results. A money change moves the target at once, while the shown value
 * follows frame by frame, so its visible effects are checked after Settle or some frames.
 * Characters built in the same test share the fixture's lists.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "game/player/StepsSounds.h"
#include "toolkit/audio/RandomAudioWithDelay.h"
#include "tests/game/PlayerTestFixture.h"
#include "toolkit/ab/ABFeatures.h"

namespace game::testing {
namespace {

class RichManagePlayerTest : public PlayerTestBase {
protected:
    // A started character that records what its richness reports.
    TestCharacter Started() {
        // The callbacks are added before Go, so reports raised by the start itself would land in
        // the lists. They capture the fixture and not c, so returning c by value leaves them
        // valid.
        TestCharacter c = MakeCharacter();
        c.rich->onChangeMoney.Add([this](float v) { money.push_back(v); });
        c.rich->onUpdateScore.Add([this](std::int64_t s) { scores.push_back(s); });
        c.player->onLose.Add([this] { ++losses; });
        c.visual->onChangeCloth.Add([this](bool good) { cloth.push_back(good); });
        c.player->Go();
        return c;
    }
    // Frames until the shown value stops moving (bounded).
    void Settle(const TestCharacter& c) {
        // The bound matters when the speed gives less than one unit per frame: the shown value
        // then never moves, and the loop ends after 600 frames.
        for (int i = 0; i < 600 && c.rich->RichPoor() != c.rich->TargetRichPoor(); ++i) Frames(1);
        Frames(1);
    }

    std::vector<float> money;
    std::vector<std::int64_t> scores;
    std::vector<bool> cloth;
    int losses = 0;
};

TEST(RichStepTest, StepsAreWholeUnitsPerFrameTruncated) {
    struct Case { float speed; int perFrame; };
    // Speed times frame time is cut to a whole number, not rounded: 90 / 60 = 1.5 moves 1, 150 /
    // 60 = 2.5 moves 2, and 59 / 60 moves nothing. Upward and downward steps have the same size.
    for (const Case& k : std::vector<Case>{{90, 1}, {150, 2}, {120, 2}, {30, 0}, {59, 0}, {60, 1}}) {
        int up = 20, down = 20;
        EXPECT_TRUE(RichManagePlayer::NeedUpdate(50, k.speed, up, 1.0f / 60.0f));
        EXPECT_TRUE(RichManagePlayer::NeedUpdate(0, k.speed, down, 1.0f / 60.0f));
        EXPECT_EQ(up, 20 + k.perFrame) << "speed " << k.speed;
        EXPECT_EQ(down, 20 - k.perFrame) << "speed " << k.speed;
    }
    // A step of 2 from 49 would pass 50, so it is cut at the target. The call that arrives answers
    // false and the next one true, so a caller can't read true as still moving.
    int v = 49;
    EXPECT_FALSE(RichManagePlayer::NeedUpdate(50, 150, v, 1.0f / 60.0f));  // lands on the target
    EXPECT_EQ(v, 50);
    EXPECT_TRUE(RichManagePlayer::NeedUpdate(50, 150, v, 1.0f / 60.0f));   // equal still answers true
    EXPECT_EQ(v, 50);
}

TEST_F(RichManagePlayerTest, TheShownValueFollowsTheTargetAtTheTunedSpeed) {
    struct Case { float rate; int afterTenFrames; };  // rate x maxValueRich 100 = units per second
    // From the start value 20, a rate of 0.9 moves 1 per frame and reaches 30 after ten; 1.5 moves
    // 2 and reaches 40; 0.3 gives half a unit, cut to 0, so the value stays at 20.
    for (const Case& k : std::vector<Case>{{0.9f, 30}, {1.5f, 40}, {0.3f, 20}}) {
        def->player.SpeedRichPoorValue = k.rate;
        TestCharacter c = Started();
        c.rich->LooseOrWinMoneyWithFx(60, false);
        Frames(10);
        EXPECT_EQ(c.rich->RichPoor(), k.afterTenFrames) << "rate " << k.rate;
        EXPECT_EQ(c.rich->TargetRichPoor(), 80);
        c.player->Owner().SetActive(false);
    }
}

TEST_F(RichManagePlayerTest, MoneyChangesSetTargetAndScoreAtOnceAndClamp) {
    TestCharacter c = Started();
    c.rich->LooseOrWinMoneyWithFx(15, false);
    EXPECT_EQ(c.rich->TargetRichPoor(), 35);
    EXPECT_EQ(c.rich->RichPoor(), 20);  // shown over the next frames
    Settle(c);
    EXPECT_EQ(c.rich->RichPoor(), 35);

    // 35 - 50 = -15 is held at 0. onChangeMoney reports the amount asked for, -50, while
    // onUpdateScore reports the clamped target, 0.
    c.rich->LooseOrWinMoneyWithFx(-50, false);
    EXPECT_EQ(c.rich->TargetRichPoor(), 0);
    c.rich->LooseOrWinMoneyWithFx(0, false);  // dropped whole
    EXPECT_EQ(money, (std::vector<float>{15.0f, -50.0f}));
    EXPECT_EQ(scores, (std::vector<std::int64_t>{35, 0}));
}

TEST_F(RichManagePlayerTest, EndOfLevelPickupsPassTheTopAndOrdinaryOnesClampBack) {
    def->player.gameOverAt0 = false;
    TestCharacter c = Started();
    c.rich->SetRichPoorValue(100, true);
    c.rich->LooseOrWinMoneyWithFx(20, true);
    EXPECT_EQ(c.rich->TargetRichPoor(), 120);
    EXPECT_EQ(c.rich->TmpTargetRichPoor(), 120);
    // An ordinary gain is added and then clamped to 100, so 120 + 5 gives 100 and the reported
    // score drops although the change was a gain.
    c.rich->LooseOrWinMoneyWithFx(5, false);
    EXPECT_EQ(c.rich->TargetRichPoor(), 100);
    EXPECT_EQ(scores, (std::vector<std::int64_t>{120, 100}));
}

TEST_F(RichManagePlayerTest, EndOfLevelLossesStopAtZeroSoTheFinishNeverScoresBelowIt) {
    def->player.gameOverAt0 = false;
    TestCharacter c = Started();
    c.rich->SetRichPoorValue(2, true);
    c.rich->LooseOrWinMoneyWithFx(-3, true);
    EXPECT_EQ(c.rich->TargetRichPoor(), 0);
    EXPECT_EQ(c.rich->TmpTargetRichPoor(), 0);
    EXPECT_EQ(scores, (std::vector<std::int64_t>{0}));
}

TEST_F(RichManagePlayerTest, CrossingALevelChangesOutfitLabelAndFlags) {
    def->player.SpeedRichPoorValue = 6.0f;  // 10 units a frame
    TestCharacter c = Started();
    auto outfitShown = [&](const std::string& level) {
        for (const auto& o : c.visual->LevelsObjets())
            if (o->Owner().ActiveSelf() != (o->level == level)) return false;
        return true;
    };
    EXPECT_TRUE(outfitShown("POOR"));
    EXPECT_TRUE(cloth.empty());  // the start is silent

    std::vector<std::string> statuses;
    c.visual->onChangeStatus.Add([&](const TypeRich& level, glm::vec4) { statuses.push_back(level.text); });
    // The count is static and may already hold earlier vibrations, so only its growth is checked.
    const int vibrationsBefore = toolkit::VibrationManager::VibrationCount();
    c.rich->LooseOrWinMoneyWithFx(25, false);  // 45: MIDDLE
    Settle(c);
    EXPECT_TRUE(outfitShown("MIDDLE"));
    EXPECT_EQ(c.gauge->StatusLocKey(), "rich_middle");
    Frames(60);
    EXPECT_NEAR(c.gauge->Fill(), 0.45f, 1e-4f);  // the fill ran to the new value
    EXPECT_TRUE(c.anim->GetBool("good"));
    EXPECT_FALSE(c.anim->GetBool("bad"));
    EXPECT_EQ(statuses, (std::vector<std::string>{"MIDDLE"}));
    EXPECT_GT(toolkit::VibrationManager::VibrationCount(), vibrationsBefore);

    // At 10 units a frame the value goes 45, 35, 25, 15, so POOR is entered on the way and
    // reported before BROKE. Each level entered gives one cloth report: true for the rise to
    // MIDDLE, false for both falls.
    c.rich->LooseOrWinMoneyWithFx(-30, false);  // 15: down through POOR to BROKE
    Settle(c);
    EXPECT_TRUE(outfitShown("BROKE"));
    EXPECT_TRUE(c.anim->GetBool("bad"));
    EXPECT_FALSE(c.anim->GetBool("good"));
    EXPECT_EQ(cloth, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(statuses, (std::vector<std::string>{"MIDDLE", "POOR", "BROKE"}));

    c.rich->SetRichPoorValue(85, true);  // forced: the label changes, nothing is raised
    EXPECT_TRUE(outfitShown(CoreDef::kMillionaire));
    EXPECT_EQ(c.gauge->StatusLocKey(), "rich_millionaire");
    EXPECT_EQ(cloth.size(), 3u);
    EXPECT_EQ(statuses.size(), 3u);
}

TEST_F(RichManagePlayerTest, TheGaugeShowsMaxFromOneBelowTheTop) {
    def->player.gameOverAt0 = false;
    TestCharacter c = Started();
    for (auto [value, max] : std::vector<std::pair<int, bool>>{{98, false}, {99, true}, {100, true}}) {
        c.rich->SetRichPoorValue(value, true);
        EXPECT_EQ(c.gauge->Max(), max) << value;
        EXPECT_EQ(c.anim->GetFloat("Rich"), value / 100.0f);
    }
}

TEST_F(RichManagePlayerTest, LossAtNoMoney) {
    struct Case {
        const char* name;
        bool gameOverAt0, waitOneMore, dieAt0;
        int lossesOnReaching0;  // then a further -5
        int lossesAfterOneMoreError;
    };
    const std::vector<Case> cases = {
        {"game over at 0", true, false, false, 1, 1},
        {"armed, then the next error", true, true, false, 0, 1},
        {"Die_At_0 skips the arming", true, true, true, 1, 1},
        {"no game over at 0", false, true, false, 0, 0},
    };
    for (const Case& k : cases) {
        def->player.gameOverAt0 = k.gameOverAt0;
        def->player.ifGameoverWaitOneMoreErrorAt0 = k.waitOneMore;
        def->player.SpeedRichPoorValue = 6.0f;
        // Features are set anew for each case; the empty set removes the Die_At_0 of the case
        // before.
        if (k.dieAt0) SetFeatures({toolkit::ABFeatures::Die_At_0});
        else SetFeatures({});
        losses = 0;
        TestCharacter c = Started();
        c.rich->LooseOrWinMoneyWithFx(-30, false);
        Settle(c);
        EXPECT_EQ(c.rich->RichPoor(), 0) << k.name;
        EXPECT_EQ(losses, k.lossesOnReaching0) << k.name;
        // Danger shows only when the loss at 0 was put off: both def flags on and Die_At_0 off.
        EXPECT_EQ(c.gauge->Danger(), k.waitOneMore && k.gameOverAt0 && !k.dieAt0) << k.name;
        // A character that lost on reaching 0 gets no second error, so its count must stay at 1.
        // For an armed one the further -5 can't lower the target below 0, yet it still causes the
        // loss.
        if (!c.player->IsDie()) {
            c.rich->LooseOrWinMoneyWithFx(-5, false);
            Frames(1);
        }
        EXPECT_EQ(losses, k.lossesAfterOneMoreError) << k.name;
        EXPECT_EQ(c.player->IsDie(), k.lossesAfterOneMoreError > 0) << k.name;
        c.player->Owner().SetActive(false);
    }
}

TEST_F(RichManagePlayerTest, AGainDisarmsTheGameOverAt0) {
    def->player.ifGameoverWaitOneMoreErrorAt0 = true;
    def->player.SpeedRichPoorValue = 6.0f;
    TestCharacter c = Started();
    c.rich->LooseOrWinMoneyWithFx(-30, false);
    Settle(c);
    ASSERT_TRUE(c.rich->NextGameOver());
    c.rich->LooseOrWinMoneyWithFx(10, false);
    Frames(1);
    EXPECT_FALSE(c.rich->NextGameOver());
    EXPECT_FALSE(c.gauge->Danger());
    // Had the gain not disarmed it, this drop would be the one error too many. Instead 10 - 10
    // reaches 0 again and only arms it.
    c.rich->LooseOrWinMoneyWithFx(-10, false);
    Settle(c);
    EXPECT_EQ(losses, 0);  // armed again, not lost
    EXPECT_TRUE(c.rich->NextGameOver());
}

TEST_F(RichManagePlayerTest, AfterARevivesLossesAreDroppedForTheProtection) {
    def->player.gameOverAt0 = false;
    TestCharacter c = Started();
    c.rich->LooseOrWinMoneyWithFx(30, false);
    c.player->Revive();
    EXPECT_EQ(c.rich->RichPoor(), 20);  // back to the start value at once
    EXPECT_EQ(c.rich->TargetRichPoor(), 20);
    money.clear();
    scores.clear();

    c.rich->LooseOrWinMoneyWithFx(-10, false);
    EXPECT_EQ(c.rich->TargetRichPoor(), 20);
    EXPECT_TRUE(money.empty());
    EXPECT_TRUE(scores.empty());
    c.rich->LooseOrWinMoneyWithFx(5, false);  // gains still count
    EXPECT_EQ(c.rich->TargetRichPoor(), 25);

    // 122 frames are just over two seconds; after them the same -10 counts again and 25 becomes
    // 15.
    Frames(2 * 60 + 2);  // past reviveProtectionDuration
    EXPECT_FALSE(c.rich->Protected());
    c.rich->LooseOrWinMoneyWithFx(-10, false);
    EXPECT_EQ(c.rich->TargetRichPoor(), 15);
}

TEST_F(RichManagePlayerTest, FootstepsAreHeeledFromTheirLevelUpAndOnlyWhileRunning) {
    def->player.gameOverAt0 = false;
    TestCharacter c = MakeCharacter();
    auto* audio = c.player->Owner().AddComponent<toolkit::RandomAudioWithDelay>();
    audio->minDelay = 0.3f;
    auto* steps = c.player->Owner().AddComponent<StepsSounds>();
    steps->player = c.player;
    steps->randomAudio = audio;
    steps->minLevelHeelsSound = "RICH";
    steps->normalSteps = {engine::AudioClip::FromSamples("step", 22050, 1, std::vector<float>(100, 0.1f))};
    steps->HeelsSteps = {engine::AudioClip::FromSamples("heel", 22050, 1, std::vector<float>(100, 0.1f))};

    Frames(30);
    EXPECT_EQ(audio->PlayCount(), 0);  // standing still
    c.player->Go();
    Frames(60);
    EXPECT_EQ(audio->LastClip(), "step");
    // One second with gaps of 0.3 s has room for plays near 0, 0.3, 0.6 and 0.9: four, or three if
    // the first one waits for a gap.
    EXPECT_GE(audio->PlayCount(), 3);  // one step per gap of 0.3 s
    EXPECT_LE(audio->PlayCount(), 4);
    // 65 reaches the RICH level set in minLevelHeelsSound. Half a second is longer than one gap,
    // so a new step plays after the change.
    c.rich->SetRichPoorValue(65, true);
    Frames(30);
    EXPECT_EQ(audio->LastClip(), "heel");
}

}  // namespace
}  // namespace game::testing

// What a skill level makes of the bot, and the finger it steers with.

#include <cmath>

#include <gtest/gtest.h>

#include "automation/BotSkill.h"
#include "automation/HumanFinger.h"

namespace {

using automation::BotSkill;
using automation::HumanFinger;

// 1.5 gives the same values as 1, level included, so skills above the top are clamped. Even a
// choice with 0.1 seconds left is never misjudged. Exactness ends right below 1: 0.99 already
// plays as a person.
TEST(BotSkill, OneIsTheExactPlayerOfBefore) {
    for (float skill : {1.0f, 1.5f}) {
        const BotSkill s = BotSkill::At(skill);
        EXPECT_TRUE(s.exact) << skill;
        EXPECT_EQ(s.level, 1.0f);
        EXPECT_EQ(s.reactionSeconds, 0.0f);
        EXPECT_EQ(s.lookAhead, 16.0f);
        EXPECT_EQ(s.aimError, 0.0f);
        EXPECT_EQ(s.MisjudgeChance(0.1f), 0.0f);
        EXPECT_EQ(s.ReviveChance(0.0f, 0.0f), 1.0f) << "it always watched the revive video";
    }
    EXPECT_FALSE(BotSkill::At(0.99f).exact);
}

TEST(BotSkill, ALowerSkillReactsLaterReadsLessAndMissesMore) {
    // Skills run downward and each is compared with the one before it. The comparisons are strict,
    // so a value that stays flat between two neighbouring steps fails.
    const float skills[] = {0.99f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (size_t i = 1; i < std::size(skills); ++i) {
        const BotSkill better = BotSkill::At(skills[i - 1]), worse = BotSkill::At(skills[i]);
        SCOPED_TRACE(skills[i]);
        EXPECT_GT(worse.reactionSeconds, better.reactionSeconds);
        EXPECT_LT(worse.lookAhead, better.lookAhead);
        EXPECT_GT(worse.aimError, better.aimError);
        EXPECT_LT(worse.fingerMaxSpeed, better.fingerMaxSpeed);
        EXPECT_LT(worse.fingerDamping, better.fingerDamping) << "a clumsier finger overshoots more";
        EXPECT_GT(worse.misjudgeChance, better.misjudgeChance);
        EXPECT_LT(worse.reviveWillingness, better.reviveWillingness);
    }
    // Reaction time doesn't fade in from zero: it jumps from 0 at skill 1 to about 0.15 seconds
    // just below it, then grows to 0.6 at skill 0.
    EXPECT_NEAR(BotSkill::At(0.99f).reactionSeconds, 0.15f, 0.01f);
    EXPECT_NEAR(BotSkill::At(0.0f).reactionSeconds, 0.6f, 1e-6f);
    // Only a beginner takes a plain bill for a banknote; at 0 it cannot tell at all.
    EXPECT_EQ(BotSkill::At(0.5f).confuseChance, 0.0f);
    EXPECT_EQ(BotSkill::At(0.0f).confuseChance, 1.0f);
    EXPECT_EQ(BotSkill::At(0.0f).MisjudgeChance(10.0f), 1.0f) << "even calm, every choice goes wrong";
}

TEST(BotSkill, AChoiceThatComesFastIsMisjudgedMore) {
    const BotSkill casual = BotSkill::At(0.5f);
    // 1.6 seconds is the pace at which the chance equals misjudgeChance itself; more time lowers
    // it and less raises it.
    const float calm = casual.MisjudgeChance(3.0f), usual = casual.MisjudgeChance(1.6f),
                hurried = casual.MisjudgeChance(0.4f);
    EXPECT_LT(calm, usual);
    EXPECT_LT(usual, hurried);
    EXPECT_FLOAT_EQ(usual, casual.misjudgeChance);
    // The exponent raises the odds without passing 1. For a base chance of 0.5, plain
    // multiplication by 2.5 would give 1.25, while 1 - 0.5^2.5 gives about 0.82.
    EXPECT_NEAR(hurried, 1.0f - std::pow(1.0f - casual.misjudgeChance, 2.5f), 1e-6f) << "at most two and a half times the odds";
    EXPECT_FLOAT_EQ(casual.MisjudgeChance(0.0f), casual.MisjudgeChance(0.05f)) << "no time at all is bounded";
    EXPECT_LE(BotSkill::At(0.1f).MisjudgeChance(0.0f), 1.0f);
}

TEST(BotSkill, ThePersonWatchesTheReviveVideoWhenTheRunWasWorthIt) {
    struct Case {
        float skill, progress, peak;
        float low, high;  // the chance lies between
    } cases[] = {
        {0.5f, 0.1f, 0.2f, 0.1f, 0.3f},   // lost at once: retry
        {0.5f, 0.9f, 0.2f, 0.5f, 0.65f},  // lost near the finish: watch
        {0.5f, 0.9f, 0.8f, 0.65f, 0.8f},  // and was rich: more so
        {0.0f, 0.9f, 0.8f, 0.4f, 0.55f},  // a beginner bothers less
        {0.9f, 1.0f, 0.9f, 0.95f, 1.0f},  // never above certain
    };
    // Neighbouring rows among the first four change one input at a time: progress, then peak, then
    // skill. Their bands don't overlap beyond a shared edge at 0.65, so each input has to move the
    // chance by itself.
    for (const Case& c : cases) {
        const float chance = BotSkill::At(c.skill).ReviveChance(c.progress, c.peak);
        EXPECT_GE(chance, c.low) << c.skill << " " << c.progress << " " << c.peak;
        EXPECT_LE(chance, c.high) << c.skill << " " << c.progress << " " << c.peak;
    }
}

// ---------------------------------------------------------------- finger

// Steps a finger toward `target` for `seconds` at 60 frames a second; the
// furthest it went and the first time it was within 1% of the target.
struct Travel {
    // arrivedAfter stays at -1 when the finger never comes close enough.
    float furthest = 0.0f, arrivedAfter = -1.0f;
};
// The finger is taken by value, so the caller's own is left alone. Frames count from 1 because x
// is read after the step: the first reading belongs to 1/60 second.
Travel Slide(HumanFinger finger, float target, float seconds) {
    Travel t;
    finger.Reset(0.0f);
    for (int frame = 1; frame <= std::lround(seconds * 60); ++frame) {
        const float x = finger.Step(target, 1.0f / 60.0f);
        t.furthest = std::max(t.furthest, x);
        // The tolerance scales with the target, 0.005 for a target of 0.5, so the target must be
        // above zero. The first arrival is kept even if the finger then runs past.
        if (t.arrivedAfter < 0 && std::abs(x - target) < 0.01f * target) t.arrivedAfter = frame / 60.0f;
    }
    return t;
}

TEST(HumanFinger, MovesNoFasterThanItsTopSpeedAndSettlesOnTheTarget) {
    const Travel t = Slide(HumanFinger(12.0f, 0.9f, 1.0f), 0.5f, 3.0f);
    ASSERT_GT(t.arrivedAfter, 0.0f) << "it gets there";
    // At one screen a second, 29 frames cover at most 0.483, still short of the 0.495 that counts
    // as arrived. Frame 30, at 0.5 seconds, is the earliest possible.
    EXPECT_GE(t.arrivedAfter, 0.5f) << "half a screen at one screen a second takes half a second at least";
    EXPECT_LT(t.arrivedAfter, 1.0f);
    HumanFinger finger(12.0f, 0.9f, 1.0f);
    finger.Reset(0.0f);
    for (int i = 0; i < 180; ++i) finger.Step(0.5f, 1.0f / 60.0f);
    EXPECT_NEAR(finger.X(), 0.5f, 1e-3f);
    EXPECT_NEAR(finger.Speed(), 0.0f, 1e-3f);
}

TEST(HumanFinger, ALooseFingerOvershootsAFirmOneDoesNot) {
    // The two fingers differ only in the second argument. The loose one must pass the target by
    // more than a tenth, 0.33 against 0.3; the firm one gets just a rounding margin.
    EXPECT_GT(Slide(HumanFinger(8.0f, 0.45f, 10.0f), 0.3f, 2.0f).furthest, 0.33f);
    EXPECT_LE(Slide(HumanFinger(8.0f, 1.0f, 10.0f), 0.3f, 2.0f).furthest, 0.3f + 1e-4f);
}

TEST(HumanFinger, ALongFrameDoesNotThrowTheFingerOff) {
    HumanFinger finger(12.0f, 0.85f, 2.5f);
    finger.Reset(0.0f);
    // Each step is half a second, thirty times the usual frame, so a spring integrated in one
    // crude step could swing wider and wider instead of settling.
    for (int i = 0; i < 10; ++i) finger.Step(0.4f, 0.5f);
    EXPECT_NEAR(finger.X(), 0.4f, 1e-3f);
    EXPECT_EQ(finger.Step(1.0f, 0.0f), finger.X()) << "no time, no move";
}

}  // namespace

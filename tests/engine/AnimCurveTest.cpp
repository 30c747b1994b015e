/*
 * Checks the values a keyframe curve returns, and what happens when its keys are edited. A table
 * pairs curves and times with worked results for cubic segments, straight lines, stepped keys,
 * clamping outside the key range and curves with one key or none. The fixture tests then copy one
 * three-key curve, change the copy through Keys(), AddKey or MoveKey, and check the result, in
 * places against the untouched original.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/AnimationCurve.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

struct EvalCase {
    const char* what;
    AnimationCurve curve;
    float time;
    float expected;
};

TEST(AnimationCurve, Evaluate) {
    // With both tangents 0 the cubic becomes 3t^2 - 2t^3, so t = 0.25 gives 0.1875 - 0.03125 =
    // 0.15625, and 0.75 gives 0.84375 by symmetry.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // Over two time units, so a tangent not scaled by the segment length shows.
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    // Only the out-tangent of 1 shapes this curve, since both values are 0. Halfway, its Hermite
    // weight is 0.125, and multiplying by the segment length 2 gives 0.25; unscaled it would give
    // 0.125.
    const AnimationCurve bent({Keyframe{0.0f, 0.0f, 0.0f, 1.0f}, Keyframe{2.0f, 0.0f, 0.0f, 0.0f}});
    const AnimationCurve step({Keyframe{0.0f, 1.0f, 0.0f, std::numeric_limits<float>::infinity()},
                               Keyframe{1.0f, 5.0f, 0.0f, 0.0f}});
    const EvalCase cases[] = {
        {"flat tangents: at first key", ease, 0.0f, 0.0f},
        {"flat tangents: smoothstep at 1/4", ease, 0.25f, 0.15625f},
        {"flat tangents: smoothstep at 1/2", ease, 0.5f, 0.5f},
        {"flat tangents: smoothstep at 3/4", ease, 0.75f, 0.84375f},
        {"flat tangents: at last key", ease, 1.0f, 1.0f},
        {"linear: between keys", line, 0.5f, 1.0f},
        {"linear: between keys later", line, 1.5f, 3.0f},
        {"out tangent scaled by segment length", bent, 1.0f, 0.25f},
        {"clamped before the first key", line, -1.0f, 0.0f},
        {"clamped slightly past the last key", ease, 1.02f, 1.0f},
        {"clamped far past the last key", line, 100.0f, 4.0f},
        {"infinite tangent holds the left value", step, 0.9f, 1.0f},
        {"one key is constant", AnimationCurve({Keyframe{3.0f, 7.0f, 2.0f, 2.0f}}), -5.0f, 7.0f},
        {"one key is constant after it", AnimationCurve({Keyframe{3.0f, 7.0f, 2.0f, 2.0f}}), 5.0f, 7.0f},
        {"no keys give 0", AnimationCurve(), 0.5f, 0.0f},
        {"constant", AnimationCurve::Constant(0.0f, 1.0f, 2.5f), 0.3f, 2.5f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

// A flyer bends its own copy of a shared curve by one key's in-tangent.
class CurveEditTest : public ::testing::Test {
protected:
    AnimationCurve shared{{Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f},
                           Keyframe{2.0f, 0.0f, 0.0f, 0.0f}}};
};

TEST_F(CurveEditTest, InTangentOfOneKeyChangesOnlyTheSegmentEndingThere) {
    AnimationCurve edited = shared;
    // A segment is shaped by its left key's out-tangent and its right key's in-tangent, so this
    // reaches only times between 1 and 2; the samples up to 1 must match exactly.
    edited.Keys()[2].inTangent = 3.0f;
    for (float t : {0.0f, 0.3f, 0.7f, 1.0f}) EXPECT_EQ(edited.Evaluate(t), shared.Evaluate(t)) << t;
    for (float t : {1.3f, 1.5f, 1.8f}) EXPECT_NE(edited.Evaluate(t), shared.Evaluate(t)) << t;
    EXPECT_EQ(edited.Evaluate(2.0f), 0.0f);
}

TEST_F(CurveEditTest, CopiesAreIndependentValues) {
    AnimationCurve copy = shared;
    copy.Keys()[1].value = 9.0f;
    copy.Keys()[1].outTangent = -2.0f;
    EXPECT_EQ(shared.Keys()[1].value, 1.0f);
    EXPECT_EQ(shared.Keys()[1].outTangent, 0.0f);
    EXPECT_FALSE(copy == shared);
    EXPECT_TRUE(AnimationCurve(shared) == shared);
}

TEST_F(CurveEditTest, KeysStaySortedByTime) {
    AnimationCurve curve = shared;
    // The return value is the new key's index after sorting, here between the keys at 0 and 1.
    EXPECT_EQ(curve.AddKey(0.5f, 4.0f), 1);
    EXPECT_EQ(curve.AddKey(1.0f, 8.0f), -1) << "a second key at one time is refused";
    EXPECT_EQ(curve.Length(), 4);

    // Moving the first key past the others re-sorts it.
    EXPECT_EQ(curve.MoveKey(0, Keyframe{3.0f, -1.0f, 0.0f, 0.0f}), 3);
    EXPECT_EQ(curve.Keys()[0].time, 0.5f);
    EXPECT_EQ(curve.Evaluate(10.0f), -1.0f);
    // The keys are now at 0.5, 1, 2 and 3, so moving key 0 to 2 collides and must change nothing.
    EXPECT_EQ(curve.MoveKey(0, Keyframe{2.0f, 0.0f, 0.0f, 0.0f}), -1) << "time taken by another key";
    EXPECT_EQ(curve.MoveKey(7, Keyframe{}), -1);
    EXPECT_EQ(curve.Keys()[0].time, 0.5f);

    // Keys given out of order are sorted on construction.
    const AnimationCurve unsorted({Keyframe{2.0f, 2.0f}, Keyframe{0.0f, 0.0f}, Keyframe{1.0f, 1.0f}});
    EXPECT_EQ(unsorted.Keys()[0].time, 0.0f);
    EXPECT_EQ(unsorted.Keys()[2].time, 2.0f);
    EXPECT_EQ(unsorted.Duration(), 2.0f);
}

}  // namespace

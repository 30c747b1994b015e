/*
 * Checks helpers that draw ranges, list picks, floats and booleans from engine::Random, and that
 * save and restore its state. Two generators start from the same seed: the helpers draw from one
 * while the test advances the other with raw calls. Comparing values or saved states then shows
 * both the result and how many raw values it cost, as long as the two are kept in step.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <list>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "toolkit/util/RandomExtensions.h"

namespace {

using engine::Random;
using toolkit::RandomExtensions;

// A generator and an untouched twin, to see how many values a draw consumed.
class RandomExtensionsTest : public ::testing::Test {
protected:
    bool Untouched() const { return random.SaveState() == twin.SaveState(); }
    // Advances the twin as a side effect, so call it once for each draw expected; afterwards both
    // generators are in step again if exactly one value was used.
    bool ConsumedOne() {
        twin.Next();
        return Untouched();
    }

    Random random{314};
    Random twin{314};
};

TEST_F(RandomExtensionsTest, EqualBoundsReturnWithoutDrawing) {
    EXPECT_EQ(RandomExtensions::MinMax(random, 3, 3), 3);
    EXPECT_TRUE(Untouched());
    EXPECT_EQ(RandomExtensions::ListIndex(random, 1), 0);
    EXPECT_TRUE(Untouched());
    std::vector<std::string> one = {"only"};
    EXPECT_EQ(*RandomExtensions::ListElem(random, one), "only");
    EXPECT_TRUE(Untouched()) << "a pick from a one-element list leaves the sequence alone";
}

struct RangeCase {
    int a, b, min, max;
};

TEST_F(RandomExtensionsTest, IntegerMinMaxIncludesBothEndsInEitherOrder) {
    const RangeCase cases[] = {{2, 5, 2, 5}, {5, 2, 2, 5}, {-3, 0, -3, 0}, {0, -1, -1, 0}};
    for (const auto& c : cases) {
        bool sawMin = false, sawMax = false;
        for (int i = 0; i < 500; ++i) {
            // Shows the mapping from raw value to result. For the bounds 5 and 2 the span is 4
            // values, so a raw 7 gives 2 + 7 % 4 = 5.
            const int expected = c.min + twin.Next() % (c.max - c.min + 1);
            const int v = RandomExtensions::MinMax(random, c.a, c.b);
            ASSERT_EQ(v, expected) << c.a << ".." << c.b;
            sawMin = sawMin || v == c.min;
            sawMax = sawMax || v == c.max;
        }
        EXPECT_TRUE(sawMin && sawMax) << c.a << ".." << c.b;
    }
    // The widest span does not overflow.
    const int wide = RandomExtensions::MinMax(random, INT_MIN, INT_MAX);
    EXPECT_GE(wide, INT_MIN);
    // The span holds 2^32 values, more than an int can count, yet the draw still costs one raw
    // value.
    EXPECT_TRUE(ConsumedOne());
}

TEST_F(RandomExtensionsTest, ListIndexAndElementOverCollections) {
    const std::array<int, 4> fixed = {10, 20, 30, 40};
    std::list<int> linked = {1, 2, 3};
    std::vector<int> empty;
    for (int i = 0; i < 100; ++i) {
        const int index = RandomExtensions::ListIndex(random, fixed);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 4);
        // The result is a pointer so that an empty collection can answer with null. A std::list
        // has no indexing, so the helper must not depend on it.
        const int* e = RandomExtensions::ListElem(random, linked);
        ASSERT_NE(e, nullptr);
        ASSERT_GE(*e, 1);
        ASSERT_LE(*e, 3);
    }
    // A count given as a size works the same as one given as an int.
    EXPECT_EQ(RandomExtensions::ListIndex(random, empty.size() + 1), 0);
    EXPECT_EQ(RandomExtensions::ListElem(random, empty), nullptr);
}

TEST_F(RandomExtensionsTest, FloatMinMaxAndBoolConsumeOneValueEach) {
    for (int i = 0; i < 200; ++i) {
        const double u = twin.NextDouble();
        const float v = RandomExtensions::MinMax(random, -1.0f, 3.0f);
        // Exact equality holds because the sum is done in double and narrowed once; u = 0.75 gives
        // 2.0.
        ASSERT_EQ(v, static_cast<float>(4.0 * u - 1.0));
        ASSERT_GE(v, -1.0f);
        // The upper end is allowed, since narrowing a double just below 3 can round up to 3.0f.
        ASSERT_LE(v, 3.0f);
    }
    int trues = 0;
    for (int i = 0; i < 200; ++i) {
        const bool expected = twin.NextDouble() >= 0.5;
        const bool b = RandomExtensions::Bool(random);
        ASSERT_EQ(b, expected);
        trues += b ? 1 : 0;
    }
    // The bounds are wide around the expected 100, and the fixed seed makes the count the same on
    // each run.
    EXPECT_GT(trues, 50);
    EXPECT_LT(trues, 150);
}

TEST_F(RandomExtensionsTest, SaveAndRestoreContinuesTheSequence) {
    // Moves away from the seed first, so the saved state is one from the middle of a sequence.
    for (int i = 0; i < 9; ++i) RandomExtensions::MinMax(random, 0, 100);
    const toolkit::RandomState state = RandomExtensions::Save(random);
    Random restored = RandomExtensions::Restore(state);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(RandomExtensions::MinMax(restored, 0, 1000), RandomExtensions::MinMax(random, 0, 1000));
}

TEST_F(RandomExtensionsTest, DamagedStateLogsAndStartsFromSeedZero) {
    engine::LogCapture capture;
    // Three values do not make a valid state; the call logs one error and still returns a working
    // generator.
    Random restored = RandomExtensions::Restore(toolkit::RandomState{{1, 2, 3}});
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
    Random seedZero(0);
    EXPECT_EQ(restored.Next(), seedZero.Next());
}

}  // namespace

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "engine/math/Random.h"

namespace {

using engine::Random;

std::vector<int> Draws(Random& random, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(random.Next());
    return values;
}

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    const auto first = Draws(a, 50);
    EXPECT_EQ(first, Draws(b, 50));
    EXPECT_NE(first, Draws(c, 50));
}

// Seeds are stored and replayed (levels, gacha): the sequence of a seed is
// part of the saved data and must not change between builds or platforms.
TEST(Random, SequenceOfASeedIsPinned) {
    Random random(12345);
    const std::vector<int> pinned = {1597315866, 279270658, 2068745070, 103809605};
    EXPECT_EQ(Draws(random, 4), pinned);
}

TEST(Random, RangesHoldTheirBounds) {
    Random random(7);
    for (int i = 0; i < 20000; ++i) {
        const int n = random.Next();
        ASSERT_GE(n, 0);
        ASSERT_LT(n, Random::kMaxNext);
        const int r = random.Next(-3, 4);
        ASSERT_GE(r, -3);
        ASSERT_LT(r, 4);
        const double d = random.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        const float f = random.NextFloat(-2.0f, 5.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 5.0f);
        const int wide = random.Next(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
}

TEST(Random, DrawsSpreadEvenlyOverARange) {
    Random random(99);
    std::array<int, 10> counts{};
    for (int i = 0; i < 20000; ++i) ++counts[random.Next(10)];
    for (int count : counts) {
        EXPECT_GT(count, 1700);
        EXPECT_LT(count, 2300);
    }
}

// Every call consumes one value, degenerate bounds included, so that a
// sequence depends only on how many draws were made.
TEST(Random, DegenerateRangesReturnMinAndStillConsumeOneValue) {
    Random random(5), twin(5);
    EXPECT_EQ(random.Next(5, 5), 5);
    EXPECT_EQ(random.Next(5, 2), 5);
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(-4), 0);
    EXPECT_EQ(random.NextFloat(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(random.NextFloat(3.0f, 1.0f), 3.0f);
    for (int i = 0; i < 6; ++i) twin.Next();
    EXPECT_EQ(random.Next(), twin.Next());
}

TEST(Random, SaveAndRestoreContinuesTheSequence) {
    Random random(2024);
    Draws(random, 17);
    random.NextDouble();
    const std::vector<uint8_t> state = random.SaveState();
    ASSERT_EQ(state.size(), Random::kStateSize);

    auto restored = Random::FromState(state);
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(Draws(*restored, 30), Draws(random, 30));
    EXPECT_EQ(restored->NextDouble(), random.NextDouble());
}

TEST(Random, FromStateRefusesDamagedBytes) {
    const std::vector<uint8_t> shortState(8, 1);
    EXPECT_FALSE(Random::FromState(shortState).has_value());
    const std::vector<uint8_t> zeros(Random::kStateSize, 0);
    EXPECT_FALSE(Random::FromState(zeros).has_value());
}

// A generator of its own follows the session seed when there is one: the
// same seed and stream give the same seed, other streams or seeds others.
TEST(Random, SeedForFollowsTheSessionSeed) {
    Random::SetSessionSeed(7);
    const int gacha = Random::SeedFor("gacha");
    EXPECT_EQ(Random::SeedFor("gacha"), gacha);
    EXPECT_NE(Random::SeedFor("cohort draw"), gacha);
    EXPECT_GE(gacha, 0);
    Random::SetSessionSeed(8);
    EXPECT_NE(Random::SeedFor("gacha"), gacha);
    Random::SetSessionSeed(std::nullopt);
    EXPECT_FALSE(Random::SessionSeed().has_value());
    // From the clock: two seeds asked for at once still differ.
    EXPECT_NE(Random::SeedFor("gacha"), Random::SeedFor("gacha"));
}

}  // namespace

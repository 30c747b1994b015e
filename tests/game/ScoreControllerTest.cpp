/*
 * Checks that score and coin amounts come out right, raise the expected events and stop at the
 * integer limits instead of wrapping. The score tests share a fixture that puts the component in
 * an otherwise empty scene and records each change it raises. The clamp from score to coin count
 * is called as a static function, and the coin test builds a fresh controller for each row.
 */
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/run/CoreCurrenciesController.h"
#include "game/run/ScoreController.h"

namespace {

using game::ScoreController;
constexpr int kIntMax = std::numeric_limits<int>::max();

class ScoreControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        score = scene.CreateObject("Score")->AddComponent<ScoreController>();
        score->onScore.Add([this](int change, engine::Transform*, ScoreController::ScoreType) { changes.push_back(change); });
    }
    engine::Scene scene;
    ScoreController* score = nullptr;
    std::vector<int> changes;
};

// InitScore raises nothing, and neither does setting 10 over 10. Going from 10 to 4 raises -6,
// then adding 3 raises 3 and leaves 7.
TEST_F(ScoreControllerTest, UpdateScoreRaisesTheDifferenceAndNothingWhenUnchanged) {
    score->InitScore(10);
    score->UpdateScore(10, nullptr, ScoreController::ScoreType::DEFAULT_SCORE);
    score->UpdateScore(4, nullptr, ScoreController::ScoreType::DEFAULT_SCORE);
    score->IncScore(3, nullptr, ScoreController::ScoreType::DEFAULT_SCORE);
    EXPECT_EQ(changes, (std::vector<int>{-6, 3}));
    EXPECT_EQ(score->Score, 7);
}

TEST_F(ScoreControllerTest, MultiplierScalesTheScoreWithoutEventAndSaturates) {
    struct Case {
        std::int64_t score;
        int mult;
        std::int64_t expected;
    };
    // The last row would come to about 1.5 times the 64-bit maximum, so it must stop at that
    // maximum.
    const Case cases[] = {
        {40, 3, 120},
        {40, 1, 40},
        {std::numeric_limits<std::int64_t>::max() / 2, 3, std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases) {
        score->InitScore(c.score);
        score->SetMultCurrency(c.mult);
        EXPECT_EQ(score->Score, c.expected);
        EXPECT_EQ(score->multCurrency, c.mult);
    }
    EXPECT_TRUE(changes.empty());
}

// 1 << 40 has 32 zero low bits, so a plain cast to int would give 0 where the clamp gives the
// maximum. Negative scores become 0.
TEST(ScoreCountTest, ScoreBecomesACoinCountClampedToThe32BitRange) {
    const std::pair<std::int64_t, int> table[] = {
        {120, 120}, {0, 0}, {-5, 0}, {kIntMax, kIntMax}, {3'000'000'000LL, kIntMax}, {1LL << 40, kIntMax}};
    for (auto [value, count] : table) EXPECT_EQ(ScoreController::ClampToCount(value), count) << value;
}

TEST(ScoreCurrenciesTest, MultiplyCurrenciesPaysOnceAndClampsTheExtra) {
    struct Case {
        int multiplier;
        int won;
        int extra;
        int total;
    };
    // The extra is won * (multiplier - 1): 50 at x3 pays 100 more. At x1 the extra is 0 and is
    // still raised as a payment.
    const Case cases[] = {
        {3, 50, 100, 150},
        {1, 50, 0, 50},
        {3, kIntMax / 2, kIntMax - kIntMax / 2, kIntMax},  // would pass 2^31: clamped
    };
    for (const Case& c : cases) {
        game::CoreCurrenciesController coins;
        game::CoreCurrenciesDef def;
        def.currencyMultiplier = c.multiplier;
        coins.Setup(def);
        std::vector<int> paid;
        int multiplied = 0;
        coins.onWinCurrencies.Add([&](int count, engine::Transform*) { paid.push_back(count); });
        coins.onMultiplyCurrencies.Add([&] { ++multiplied; });
        coins.WinCurrency(c.won, nullptr);
        coins.MultiplyCurrencies(nullptr);
        // The repeated call must add no third payment and no second multiply event.
        coins.MultiplyCurrencies(nullptr);
        EXPECT_EQ(paid, (std::vector<int>{c.won, c.extra})) << "x" << c.multiplier;
        EXPECT_EQ(coins.CurrenciesWon, c.total);
        EXPECT_EQ(multiplied, 1);
        coins.Reset();
        EXPECT_EQ(coins.CurrenciesWon, 0);
        EXPECT_FALSE(coins.CurrenciesMultiplied);
    }
}

}  // namespace

/*
 * Keeps the run's score as a 64-bit number and passes its changes to listeners as an int. Sums and
 * products that would overflow stop at the nearest limit instead of wrapping. The score is stored
 * before the event is raised, so a listener that reads it back sees the new value.
 */
#include "game/run/ScoreController.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
}  // namespace

void ScoreController::Visit(engine::FieldVisitor& v) {
    // Run state, listed so the debug inspector shows it.
    engine::Field(v, "Score", Score);
    engine::Field(v, "multCurrency", multCurrency);
}

int ScoreController::ClampToCount(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, kIntMax));
}

void ScoreController::UpdateScore(std::int64_t score, engine::Transform* obj, ScoreType type) {
    if (score == Score) return;
    const std::int64_t old = Score;
    Score = score;
    // The listeners take the change as an int; a change beyond it saturates.
    std::int64_t diff;
    if (__builtin_sub_overflow(score, old, &diff)) diff = score > old ? kIntMax : kIntMin;
    // Going from 40 to 100 raises 60; a rise of 3,000,000,000 arrives as 2147483647.
    onScore(static_cast<int>(std::clamp(diff, kIntMin, kIntMax)), obj, type);
}

void ScoreController::IncScore(int inc, engine::Transform* obj, ScoreType type) {
    // On overflow the builtin leaves the wrapped sum in Score, so it is replaced at once; the sign
    // of inc tells which limit was passed.
    if (__builtin_add_overflow(Score, static_cast<std::int64_t>(inc), &Score)) Score = inc > 0 ? kInt64Max : kInt64Min;
    onScore(inc, obj, type);
}

void ScoreController::SetMultCurrency(int mult) {
    multCurrency = mult;
    std::int64_t product;
    // Overflow needs two non-zero factors, so equal signs mean the true product is positive.
    if (__builtin_mul_overflow(Score, static_cast<std::int64_t>(mult), &product))
        product = (Score < 0) == (mult < 0) ? kInt64Max : kInt64Min;
    Score = product;
}

}  // namespace game

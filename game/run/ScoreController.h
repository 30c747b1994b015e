#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/serial/FieldVisitor.h"
#include "game/run/CoreBehaviour.h"

namespace engine {
class Transform;
}

namespace game {

// The run's score: follows the richness the character reports and is
// multiplied by the finish zone's multiplier at the win.
class ScoreController : public CoreBehaviour {
public:
    enum class ScoreType { DEFAULT_SCORE = 0 };
    // (change, where it comes from, kind)
    using ScoreEvent = engine::Callback<int, engine::Transform*, ScoreType>;

    ScoreEvent onScore;
    std::int64_t Score = 0;
    int multCurrency = 1;

    void Visit(engine::FieldVisitor& v) override;

    void Setup() { Score = 0; }
    void Reset() { Score = 0; }
    // Without an event: the starting value of a run.
    void InitScore(std::int64_t score) { Score = score; }
    // Raises the difference, and nothing when the value is unchanged.
    void UpdateScore(std::int64_t score, engine::Transform* obj, ScoreType type);
    void IncScore(int inc, engine::Transform* obj, ScoreType type);
    // No event; saturates instead of wrapping.
    void SetMultCurrency(int mult);

    // The score as a coin count: clamped to [0, 2^31 - 1], never wrapped.
    static int ClampToCount(std::int64_t value);
};

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::ScoreController::ScoreType> {
    static constexpr const char* names[] = {"DEFAULT_SCORE"};
    static constexpr EnumInfo Info() { return {names, 1}; }
};
}  // namespace engine

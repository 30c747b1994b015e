/*
 * Turns raw draws into ranges, list indexes and coin flips, and saves or restores the generator.
 * Replays depend on the number of draws, so adding or dropping one shifts later results.
 */
#include "toolkit/util/RandomExtensions.h"

#include <algorithm>
#include <string>

#include "engine/platform/Log.h"

namespace toolkit {

int RandomExtensions::MinMax(engine::Random& random, int a, int b) {
    if (a == b) return a;
    // The + 1 in the span includes both ends: for 3 and 5 it is 3, and remainders 0 to 2 give 3 to
    // 5.
    const int64_t min = std::min(a, b);
    const int64_t max = std::max(a, b);
    // In 64 bits: the span of two far-apart ints does not fit in an int.
    return static_cast<int>(min + random.Next() % (max - min + 1));
}

float RandomExtensions::MinMax(engine::Random& random, float min, float max) {
    // Widening max first keeps the subtraction from rounding in float.
    return static_cast<float>((static_cast<double>(max) - min) * random.NextDouble() + min);
}

int RandomExtensions::ListIndex(engine::Random& random, int listCount) { return MinMax(random, 0, listCount - 1); }

bool RandomExtensions::Bool(engine::Random& random) { return random.NextDouble() >= 0.5; }

RandomState RandomExtensions::Save(const engine::Random& random) { return RandomState{random.SaveState()}; }

engine::Random RandomExtensions::Restore(const RandomState& state) {
    if (auto restored = engine::Random::FromState(state.State)) return *restored;
    engine::Log::Error("RandomExtensions.Restore: the saved generator state is damaged (" +
                       std::to_string(state.State.size()) + " bytes); starting again from seed 0");
    return engine::Random(0);
}

}  // namespace toolkit

#pragma once

#include <cstdint>
#include <iterator>
#include <type_traits>
#include <vector>

#include "engine/math/Random.h"

namespace toolkit {

// A snapshot of a generator's whole state.
struct RandomState {
    std::vector<uint8_t> State;
};

// Draws on a seeded generator. Each draw consumes exactly one value of the
// generator, except the integer MinMax with equal bounds, which consumes none:
// the level generator and the gacha replay their sequences from a seed.
class RandomExtensions {
public:
    // An integer in [min, max] with both ends included, whichever order a and b
    // come in; a itself, without drawing, when a == b.
    static int MinMax(engine::Random& random, int a, int b);
    // A float in [min, max), computed in double precision.
    static float MinMax(engine::Random& random, float min, float max);

    // MinMax(0, listCount - 1): 0 without drawing for one element. With no
    // element the result may be -1; callers check the count first.
    static int ListIndex(engine::Random& random, int listCount);
    template <typename Collection>
        requires requires(const Collection& c) { std::size(c); }
    static int ListIndex(engine::Random& random, const Collection& collection) {
        return ListIndex(random, static_cast<int>(std::size(collection)));
    }
    // The element at ListIndex(random, list); null for an empty list (after
    // the draw, so that the sequence moves on as it would have).
    template <typename List>
    static auto* ListElem(engine::Random& random, List& list) {
        const int index = ListIndex(random, list);
        using Element = std::remove_reference_t<decltype(*std::begin(list))>;
        if (index < 0 || index >= static_cast<int>(std::size(list))) return static_cast<Element*>(nullptr);
        return &*std::next(std::begin(list), index);
    }

    static bool Bool(engine::Random& random);

    static RandomState Save(const engine::Random& random);
    // A generator that continues the saved sequence. A damaged snapshot logs
    // an error and gives a generator seeded with 0, so the game goes on.
    static engine::Random Restore(const RandomState& state);
};

}  // namespace toolkit

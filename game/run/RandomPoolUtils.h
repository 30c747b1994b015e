#pragma once

#include <type_traits>
#include <vector>

#include "engine/math/Random.h"
#include "engine/serial/FieldVisitor.h"

namespace game {

// One weighted element of a random pool.
template <class T>
struct RandomPoolElement {
    T element{};
    int weight = 1;

    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "element", element);
        engine::Field(v, "weight", weight);
    }
};

// Weighted draws over a list of RandomPoolElement.
class RandomPoolUtils {
public:
    // The sum of all weights, non-positive ones included.
    template <class T>
    static int getPoolMaxValue(const std::vector<RandomPoolElement<T>>& pool) {
        long long total = 0;
        for (const auto& e : pool) total += e.weight;
        return static_cast<int>(total);
    }

    // r in [0, total], both ends included; the first positive element whose
    // running sum reaches r wins. The first positive element thus gets one
    // value more than its weight (weights 1 and 1 draw 2:1); the designers
    // tune with that in mind. When the positive weights add up to nothing
    // there is nothing to draw: the default comes back and the generator is
    // left untouched.
    template <class T>
    static T DrawElementFromPool(engine::Random& random, const std::vector<RandomPoolElement<T>>& pool) {
        long long positive = 0;
        for (const auto& e : pool)
            if (e.weight > 0) positive += e.weight;
        if (positive <= 0) return T{};
        // A negative weight can pull the full total below zero; the draw then
        // reads 0 (an empty range gives its lower end) and the first positive
        // element wins.
        const int r = random.Next(0, getPoolMaxValue(pool) + 1);
        long long sum = 0;
        for (const auto& e : pool) {
            if (e.weight <= 0) continue;
            sum += e.weight;
            if (sum >= r) return e.element;
        }
        return T{};
    }
};

using DifficultyPoolElem = RandomPoolElement<int>;

}  // namespace game

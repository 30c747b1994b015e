/*
 * Pairs a unit key with a 64-bit amount, so that prices and rewards share one serialized shape.
 * The list wraps its vector in an object with a `content` field, and the game's own pair fixes the
 * key type to SavedDataTUType.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/serial/FieldVisitor.h"
#include "game/app/SavedDataTUType.h"

namespace game {

// An amount of one unit: a price, a reward.
template <class TUType>
struct TransactionUnit {
    TUType type{};
    std::int64_t count = 0;

    TransactionUnit() = default;
    TransactionUnit(TUType unitType, std::int64_t amount) : type(std::move(unitType)), count(amount) {}

    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "type", type);
        engine::Field(v, "count", count);
    }
};

template <class TU>
struct TransactionUnitList {
    std::vector<TU> content;

    void Visit(engine::FieldVisitor& v) { engine::Field(v, "content", content); }
};

struct SavedDataTU : TransactionUnit<SavedDataTUType> {
    SavedDataTU() = default;
    // The amount is an int here and widens to the 64-bit count of the base.
    SavedDataTU(SavedDataTUCategory category, std::string id, int amount)
        : TransactionUnit(SavedDataTUType(category, std::move(id)), amount) {}
    SavedDataTU(SavedDataTUType unitType, int amount) : TransactionUnit(std::move(unitType), amount) {}
};

using SavedDataTUList = TransactionUnitList<SavedDataTU>;

}  // namespace game

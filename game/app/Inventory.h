#pragma once

#include <cstdint>

#include "game/app/SavedDataTUType.h"
#include "game/app/TransactionUnit.h"
#include "toolkit/util/SerializableDictionary.h"

namespace game {

// Counts by unit, in the order units were first added. Entries are never
// removed; an absent unit counts 0. Nothing here saves: the caller does.
// Sums saturate at the 64-bit limits instead of wrapping.
template <class TUType>
class Inventory : public toolkit::SerializableDictionary<TUType, std::int64_t, TUTypeHash> {
public:
    using Unit = TransactionUnit<TUType>;

    std::int64_t GetCount(const TUType& type) const {
        const std::int64_t* count = this->Find(type);
        return count ? *count : 0;
    }

    void AddReward(const TUType& type, std::int64_t count) {
        std::int64_t& slot = (*this)[type];
        slot = SaturatedAdd(slot, count);
    }
    void AddReward(const Unit& unit) { AddReward(unit.type, unit.count); }
    template <class TU>
    void AddRewards(const TransactionUnitList<TU>& list) {
        for (const TU& unit : list.content) AddReward(unit.type, unit.count);
    }

    void SetCount(const TUType& type, std::int64_t count) { (*this)[type] = count; }

    // A cost of 0 is always held, even of a unit never added.
    bool HasCost(const Unit& cost) const {
        if (cost.count == 0) return true;
        const std::int64_t* count = this->Find(cost.type);
        return count && *count >= cost.count;
    }
    bool PayCost(const Unit& cost) {
        if (cost.count == 0) return true;
        if (!HasCost(cost)) return false;
        std::int64_t& slot = (*this)[cost.type];
        slot = SaturatedAdd(slot, cost.count == INT64_MIN ? INT64_MAX : -cost.count);
        return true;
    }

private:
    static std::int64_t SaturatedAdd(std::int64_t a, std::int64_t b) {
        std::int64_t out = 0;
        if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT64_MAX : INT64_MIN;
        return out;
    }
};

using SavedDataInventory = Inventory<SavedDataTUType>;

}  // namespace game

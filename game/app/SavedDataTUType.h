#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/serial/FieldVisitor.h"

namespace game {

// Categories of counted things; stored as integers, so the values are fixed.
enum class SavedDataTUCategory : int {
    CURRENCY = 0,
    SKIN = 1,  // not used by the game
    BEST_SCORE_DEFAULT = 10,
    PLAYER_LEVEL = 11,
};

// The key of an inventory entry: a category and an id that tells units of one
// category apart. Keys are equal when both parts are.
template <class EnumType>
struct TUTypeStrId {
    EnumType type{};
    std::string id;

    TUTypeStrId() = default;
    TUTypeStrId(EnumType category, std::string unitId) : type(category), id(std::move(unitId)) {}

    std::size_t Hash() const {
        const std::size_t a = std::hash<int>{}(static_cast<int>(type));
        const std::size_t b = std::hash<std::string>{}(id);
        return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
    }
    friend bool operator==(const TUTypeStrId& a, const TUTypeStrId& b) { return a.type == b.type && a.id == b.id; }

    // The category travels as a plain integer: the file is outside input and
    // the reader checks it fits, whatever category a later version adds.
    void Visit(engine::FieldVisitor& v) {
        int category = static_cast<int>(type);
        engine::Field(v, "type", category);
        type = static_cast<EnumType>(category);
        engine::Field(v, "id", id);
    }
};

// Hash of any unit type with a Hash() member, for the inventory's dictionary.
struct TUTypeHash {
    template <class T>
    std::size_t operator()(const T& unit) const {
        return unit.Hash();
    }
};

// The game's unit type, with its three shared units.
struct SavedDataTUType : TUTypeStrId<SavedDataTUCategory> {
    using TUTypeStrId::TUTypeStrId;

    static const SavedDataTUType CURRENCY;            // coins
    static const SavedDataTUType BEST_SCORE_DEFAULT;  // best run score
    static const SavedDataTUType LEVEL_IDX;           // 0-based index of the player's level
};

inline const SavedDataTUType SavedDataTUType::CURRENCY{SavedDataTUCategory::CURRENCY, ""};
inline const SavedDataTUType SavedDataTUType::BEST_SCORE_DEFAULT{SavedDataTUCategory::BEST_SCORE_DEFAULT, ""};
inline const SavedDataTUType SavedDataTUType::LEVEL_IDX{SavedDataTUCategory::PLAYER_LEVEL, ""};

}  // namespace game

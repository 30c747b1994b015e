#pragma once

#include "engine/serial/FieldVisitor.h"

namespace game {

// A good (Rich) or bad (Poor) track element.
enum class TypeItem { Poor = 0, Rich = 1 };

}  // namespace game

template <>
struct engine::EnumNames<game::TypeItem> {
    static constexpr const char* names[] = {"Poor", "Rich"};
    static constexpr EnumInfo Info() { return {names, 2}; }
};

#pragma once

#include <string>
#include <vector>

#include "engine/serial/FieldVisitor.h"

namespace game {

// Saved record of one skin. `equipped` is the "seen" mark: an owned item whose
// record says false is shown as new.
struct CustomizableDataBase {
    std::string id;
    bool unlocked = false;
    bool equipped = true;

    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "id", id);
        engine::Field(v, "unlocked", unlocked);
        engine::Field(v, "equipped", equipped);
    }
    friend bool operator==(const CustomizableDataBase&, const CustomizableDataBase&) = default;
};

struct PlayerSkinData : CustomizableDataBase {};
struct PickupsSkinData : CustomizableDataBase {};

// Saved list of one kind of skin and which one is current ("" on a new save).
template <class Data>
struct CustomizablesDataBase {
    std::string currentId;
    std::vector<Data> customizablesList;  // in the order the records were first needed

    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "currentId", currentId);
        engine::Field(v, "customizablesList", customizablesList);
    }
};

using PlayerSkinsData = CustomizablesDataBase<PlayerSkinData>;
using PickupsSkinsData = CustomizablesDataBase<PickupsSkinData>;

}  // namespace game

#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class Room;

// The root of the house model: gathers its rooms at creation.
class House : public engine::Component {
public:
    House() = default;
    House(const House& other) : engine::Component(other) {}

    // Every Room below the house, inactive ones included, in hierarchy order.
    std::vector<engine::Ref<Room>> Rooms;

    // Room ids key the saved records: two rooms of one id would share one.
    void CheckTemplate(engine::AssetProblems& problems) const override;

protected:
    void OnCreate() override;
};

}  // namespace game

#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class PickUpItem;

// A group of alternative pickups (gates side by side): touching one spends all.
class Doors : public engine::Component {
public:
    Doors() = default;
    // Members join at their own creation; a copy starts empty.
    Doors(const Doors& other) : engine::Component(other) {}

    void AddDoor(PickUpItem& item);
    void DisableDoors();

    const std::vector<engine::Ref<PickUpItem>>& PickUpItems() const { return pickUpItems_; }

private:
    std::vector<engine::Ref<PickUpItem>> pickUpItems_;
};

}  // namespace game

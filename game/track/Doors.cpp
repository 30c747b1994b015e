/*
 * Keeps references to pickups that register themselves, and marks each surviving one used in one
 * pass.
 */
#include "game/track/Doors.h"

#include "game/track/PickUpItem.h"

namespace game {

void Doors::AddDoor(PickUpItem& item) { pickUpItems_.emplace_back(&item); }

void Doors::DisableDoors() {
    for (const auto& item : pickUpItems_)
        if (item) item->UseDependenceItem();
}

}  // namespace game

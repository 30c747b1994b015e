/*
 * Passes slot machines touched by the character to onUseSlotMachine, looking up the collider's
 * parents and skipping used ones.
 */
#include "game/player/SlotMachineHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/track/SlotMachine.h"

namespace game {

void SlotMachineHandler::OnTriggerEnter(engine::Collider& other) {
    SlotMachine* machine = other.Owner().GetComponentInParent<SlotMachine>();
    if (machine && !machine->IsUse()) onUseSlotMachine(*machine);
}

}  // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class SlotMachine;

// On the character: reports slot machines that have not been used yet.
class SlotMachineHandler : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Callback<SlotMachine&> onUseSlotMachine;
};

}  // namespace game

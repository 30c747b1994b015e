#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "toolkit/audio/SFX.h"

namespace game {

class PickUpItem;

// On the character: uses the pickups it touches, spends their group of
// alternatives, and collects chest-room keys.
class PickUpItemHandler : public engine::Component {
public:
    void Visit(engine::FieldVisitor& v) override;
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Callback<PickUpItem&> onPickUpItem;
    toolkit::SFX GoodItem, BadItem, keyItem;
};

}  // namespace game

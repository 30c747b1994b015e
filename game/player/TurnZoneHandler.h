#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class Section;

// On the character: starts the turn of a turn section whose entry it runs
// into, once per zone.
class TurnZoneHandler : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Callback<Section&> onTurn;
};

}  // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class Section;

// On the character: reports turn sections. Turn zones come with a later level
// of the game; until then nothing raises this.
class TurnZoneHandler : public engine::Component {
public:
    engine::Callback<Section&> onTurn;
};

}  // namespace game

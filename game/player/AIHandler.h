#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class AIBase;

// On the character: reports thieves. Thieves come with a later level of the
// game; until then nothing raises this.
class AIHandler : public engine::Component {
public:
    engine::Callback<AIBase&> onAIDisable;
};

}  // namespace game

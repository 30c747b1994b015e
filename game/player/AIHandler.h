#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class AIBase;

// On the character: reports the figures (pickpockets, photographers) it runs
// into while they still react.
class AIHandler : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Callback<AIBase&> onAIDisable;
};

}  // namespace game

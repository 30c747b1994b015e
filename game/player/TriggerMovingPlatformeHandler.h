#pragma once

#include "engine/core/Component.h"

namespace game {

// On the character: fires the moving-platform triggers it runs into.
class TriggerMovingPlatformeHandler : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

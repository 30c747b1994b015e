#pragma once

#include "engine/core/Component.h"

namespace game {

// On a moving body (the character or the camera rig): hides the objects of a
// DisableObjectOnTrigger it runs into, under the alternative camera framing.
class DisableObjectOnTriggerHandler : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

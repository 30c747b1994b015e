#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class ThresholdRichZone;

// On the character: reports threshold gates that have not judged yet.
class ThresholdRichHandler : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Callback<ThresholdRichZone&> onThresholdZone;
};

}  // namespace game

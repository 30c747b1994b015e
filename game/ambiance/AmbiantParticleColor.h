#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/serial/FieldVisitor.h"
#include "game/ambiance/AmbianceSubscription.h"

namespace game {

// Gives the particle system on this node the start colour of a special
// colour of the chosen ambiance (not its fire variant), at every change.
//   {"type": "AmbiantParticleColor", "id": "prop_a"}
class AmbiantParticleColor : public engine::Component {
public:
    std::string id;                       // special colour id (designer)
    engine::Ref<engine::ParticleSystem> part;  // found on the node before the first frame

    void Visit(engine::FieldVisitor& v) override;
    void onAmbianceChange();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    AmbianceSubscription subscription_;
};

}  // namespace game

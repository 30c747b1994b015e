/*
 * Copies one colour of the current ambiance into the particle system on the same node, at start
 * and at each change.
 */
#include "game/ambiance/AmbiantParticleColor.h"

#include "engine/core/SceneObject.h"
#include "game/ambiance/AmbianceController.h"

namespace game {

void AmbiantParticleColor::Visit(engine::FieldVisitor& v) { engine::Field(v, "id", id); }

void AmbiantParticleColor::OnStart() {
    part = Owner().GetComponent<engine::ParticleSystem>();
    // Attaching only covers later changes; the direct call after it picks up the ambiance already
    // chosen.
    subscription_.Attach(this, [this] { onAmbianceChange(); });
    onAmbianceChange();
}

void AmbiantParticleColor::OnDestroy() { subscription_.Detach(); }

void AmbiantParticleColor::onAmbianceChange() {
    engine::ParticleSystem* system = part.Get();
    AmbianceController* controller = AmbianceController::Instance();
    const AmbianceDef* ambiance = controller ? controller->CurrentAmbiance().get() : nullptr;
    if (!system || !ambiance) return;
    // An ambiance without this id leaves the previous colour in place.
    if (const SpecialColorDef* sc = ambiance->GetSpecialColor(id)) system->startColor = sc->color;
}

}  // namespace game

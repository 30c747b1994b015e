/*
 * Records that the gate was used and plays the pass or the lose effect for a verdict its caller
 * has already reached.
 */
#include "game/track/ThresholdRichZone.h"

#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/fx/FX.h"

namespace game {

// isUse_ is left out, so a copy of a used gate starts unused.
ThresholdRichZone::ThresholdRichZone(const ThresholdRichZone& other)
    : engine::Component(other),
      thresholdToPass(other.thresholdToPass),
      fxPass(other.fxPass),
      fxLoose(other.fxLoose),
      spawnFx(other.spawnFx) {}

void ThresholdRichZone::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "thresholdToPass", thresholdToPass);
    engine::Field(v, "fxPass", fxPass);
    engine::Field(v, "fxLoose", fxLoose);
    engine::Field(v, "spawnFx", spawnFx);
}

void ThresholdRichZone::TryTakeThePass(bool canPass) {
    isUse_ = true;
    // Without a spawnFx the effect appears at the gate itself.
    toolkit::FX::TryPlayInstance(canPass ? fxPass.Get() : fxLoose.Get(), spawnFx ? spawnFx.Get() : &GetTransform());
}

}  // namespace game

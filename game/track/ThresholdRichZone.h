#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}
namespace toolkit {
class FX;
}

namespace game {

// A gate that lets the character through only with enough richness; the run
// is lost otherwise. Judges once, never reset.
class ThresholdRichZone : public engine::Component {
public:
    ThresholdRichZone() = default;
    ThresholdRichZone(const ThresholdRichZone& other);

    void Visit(engine::FieldVisitor& v) override;

    void TryTakeThePass(bool canPass);
    bool IsUse() const { return isUse_; }

    int thresholdToPass = 0;
    engine::Ref<toolkit::FX> fxPass, fxLoose;
    engine::Ref<engine::Transform> spawnFx;

private:
    bool isUse_ = false;
};

}  // namespace game

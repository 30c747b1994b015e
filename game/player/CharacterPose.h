#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Transform;
}

namespace game {

// Poses the character's limbs from its animator's state, for models made of
// primitives: a run cycle while running, rest when stopped, arms up on a win,
// a fall backwards on a loss and the stand-up after a revive. Limbs are the
// nodes named "ShoulderL", "ShoulderR", "HipL", "HipR" below this one (every
// outfit has its own hips); the whole visual leans for the fall.
class CharacterPose : public engine::Component {
public:
    float swingDegrees = 40.0f;  // limb swing at full running speed
    float stepsPerSecond = 2.6f; // full cycles a second while running
    float bobHeight = 0.06f;

    void Visit(engine::FieldVisitor& v) override;

    // For tests: the pitch (degrees) of the first limb of that name.
    float LimbPitch(const std::string& limb) const;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    struct Limb {
        engine::Ref<engine::Transform> node;
        float side = 1.0f;  // +1 left limbs, -1 right ones
        bool arm = false;
    };
    void Find();

    engine::Ref<engine::Animator> animator_;
    std::vector<Limb> limbs_;
    float phase_ = 0.0f;
    float swing_ = 0.0f;     // current swing amount, 0..1
    float armsUp_ = 0.0f;    // 0..1
    float fall_ = 0.0f;      // 0..1
    float baseY_ = 0.0f;
    bool found_ = false;
};

}  // namespace game

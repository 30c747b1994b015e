#include "game/player/CharacterPose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/serial/FieldVisitor.h"

namespace game {

namespace {
float Approach(float value, float target, float rate) {
    float step = rate * engine::Time::DeltaTime();
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}
}  // namespace

void CharacterPose::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "swingDegrees", swingDegrees);
    engine::Field(v, "stepsPerSecond", stepsPerSecond);
    engine::Field(v, "bobHeight", bobHeight);
}

void CharacterPose::Find() {
    limbs_.clear();
    animator_ = Owner().GetComponentInParent<engine::Animator>(engine::Search{true, true});
    baseY_ = GetTransform().LocalPosition().y;
    Owner().WalkDown(engine::Search{true, false}, [this](const engine::SceneObject& o) {
        const std::string& n = o.Name();
        if (n == "ShoulderL" || n == "ShoulderR" || n == "HipL" || n == "HipR")
            limbs_.push_back({&o.GetTransform(), n.back() == 'L' ? 1.0f : -1.0f, n[0] == 'S'});
        return true;
    });
    found_ = true;
}

void CharacterPose::OnStart() { Find(); }

float CharacterPose::LimbPitch(const std::string& limb) const {
    for (const Limb& l : limbs_)
        if (l.node && l.node->Owner().Name() == limb) return engine::MathUtil::ToEuler(l.node->LocalRotation()).x;
    return 0.0f;
}

void CharacterPose::OnUpdate() {
    if (!found_) Find();
    const std::string state = animator_ ? animator_->CurrentStateName() : std::string();
    const float speed = animator_ ? std::clamp(animator_->GetFloat("Speed"), 0.0f, 2.0f) : 0.0f;
    const bool running = state == "Run" || (state.empty() && speed > 0.1f);
    const bool won = state == "Victory", fallen = state == "Fall";

    swing_ = Approach(swing_, running ? std::max(speed, 0.6f) : 0.0f, 4.0f);
    armsUp_ = Approach(armsUp_, won ? 1.0f : 0.0f, 4.0f);
    fall_ = Approach(fall_, fallen ? 1.0f : 0.0f, fallen ? 3.0f : 1.5f);
    phase_ += engine::Time::DeltaTime() * stepsPerSecond * 6.2831853f * std::max(swing_, 0.0f);

    const float s = std::sin(phase_);
    for (const Limb& l : limbs_) {
        if (!l.node) continue;
        // Opposite arm and leg swing together; a win lifts the arms.
        float pitch = swingDegrees * swing_ * s * l.side * (l.arm ? -0.8f : 1.0f);
        if (l.arm) pitch = pitch * (1.0f - armsUp_) - 160.0f * armsUp_;
        float roll = l.arm ? l.side * -12.0f * armsUp_ : 0.0f;
        l.node->SetLocalRotation(engine::MathUtil::Euler(glm::vec3(pitch, 0.0f, roll)));
    }
    glm::vec3 p = GetTransform().LocalPosition();
    float hop = won ? 0.12f * std::abs(std::sin(engine::Time::GameTime() * 6.0f)) : 0.0f;
    p.y = baseY_ + bobHeight * swing_ * std::abs(s) + hop;
    GetTransform().SetLocalPosition(p);
    GetTransform().SetLocalRotation(engine::MathUtil::Euler(glm::vec3(-80.0f * fall_, 0.0f, 0.0f)));
}

}  // namespace game

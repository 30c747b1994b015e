/*
 * Turns the desktop vibrator's callback into a fading jitter of the node. Enabling registers Shake
 * as the listener, Shake stores length and strength, and each update swaps the previous random
 * offset for a new, smaller one. Disabling unregisters it and takes the last offset back.
 */
#include "toolkit/haptics/VibrationCameraShake.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/haptics/DesktopVibrator.h"

namespace toolkit {

// Only the setting is copied; a copy starts with no shake running and no offset to take back.
VibrationCameraShake::VibrationCameraShake(const VibrationCameraShake& other)
    : engine::Component(other), maxOffset(other.maxOffset) {}

void VibrationCameraShake::Visit(engine::FieldVisitor& v) { engine::Field(v, "maxOffset", maxOffset); }

void VibrationCameraShake::OnEnable() {
    DesktopVibrator::onCameraShake.Add(this, [this](float seconds, float strength) { Shake(seconds, strength); });
}

void VibrationCameraShake::OnDisable() {
    DesktopVibrator::onCameraShake.RemoveAll(this);
    ClearOffset();
    remaining_ = 0.0f;
}

void VibrationCameraShake::Shake(float seconds, float strength) {
    // Written this way round to refuse NaN too, and it keeps duration_, a divisor below, above
    // zero.
    if (!(seconds > 0.0f)) return;
    // A weaker shake during a stronger one does not cut it short.
    if (Shaking() && strength_ * remaining_ / duration_ > strength) return;
    duration_ = remaining_ = seconds;
    strength_ = strength;
}

void VibrationCameraShake::OnUpdate() {
    if (!Shaking()) return;
    // Real time: the shake is felt the same when the game clock stops.
    remaining_ -= engine::Time::UnscaledDeltaTime();
    // The old offset goes before the end check, so the last frame leaves no displacement behind.
    ClearOffset();
    if (remaining_ <= 0.0f) return;
    // Fades linearly: with maxOffset 0.15, strength 0.8 and a quarter of the time left, the amount
    // is 0.03.
    const float amount = maxOffset * strength_ * remaining_ / duration_;
    offset_ = glm::vec3(random_.NextFloat(-1.0f, 1.0f), random_.NextFloat(-1.0f, 1.0f), 0.0f) * amount;
    GetTransform().SetLocalPosition(GetTransform().LocalPosition() + offset_);
}

void VibrationCameraShake::ClearOffset() {
    if (offset_ == glm::vec3(0.0f)) return;
    GetTransform().SetLocalPosition(GetTransform().LocalPosition() - offset_);
    offset_ = glm::vec3(0.0f);
}

}  // namespace toolkit

/*
 * Swings a cursor back and forth, by position, by rotation or both, and derives a multiplier from
 * where it is in the swing. OnCreate records the rest pose, Setup rewinds to it and works out the
 * two ends, and OnFixedStep moves the cursor while Started is set. WholeMultiplier then reads the
 * value last computed.
 */
#include "game/ui/UIGaugeMultiply.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/UiRect.h"

namespace game {

void UIGaugeMultiply::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "cursor", cursor);
    engine::Field(v, "valueMultiplyWithTime", valueMultiplyWithTime);
    engine::Field(v, "moveDelta", moveDelta);
    engine::Field(v, "moveCurve", moveCurve);
    engine::Field(v, "moveDuration", moveDuration);
    engine::Field(v, "moveRotationDuration", moveRotationDuration);
    engine::Field(v, "rotationDelta", rotationDelta);
}

void UIGaugeMultiply::OnCreate() {
    if (engine::SceneObject* c = cursor.Get()) {
        // An interface cursor is placed by its rectangle, which lays itself out
        // only once enabled: take its rest position as laid out.
        if (engine::UiRect* r = c->GetComponent<engine::UiRect>()) r->Sync();
        resetRot = c->GetTransform().LocalRotation();
        restPosition_ = c->GetTransform().LocalPosition();
    }
}

void UIGaugeMultiply::Setup() {
    // A running swing is left alone: resetting the clocks here would make the cursor jump.
    if (Started) return;
    startTime = startTimeRotation = engine::Time::GameTime();
    r1 = resetRot;
    // The rotation delta is applied on top of the rest rotation, in the cursor's own axes.
    R2 = r1 * engine::MathUtil::Euler(rotationDelta);
    if (engine::SceneObject* c = cursor.Get()) {
        // The travel starts from the rest position, not from wherever the last
        // swing froze, or each victory would shift the cursor further along.
        c->GetTransform().SetLocalPositionAndRotation(restPosition_, resetRot);
    }
    p1 = restPosition_;
    P2 = p1 + moveDelta;
    MultiplierValue = valueMultiplyWithTime.Evaluate(0.0f);
}

// Turns elapsed time into a position from 0 to 1 and back. With a duration of 2, 1 second gives
// 0.5, 2 give 1 and 3 give 0.5 again, so a full return trip takes twice the duration. The duration
// must be above 0, which both callers check first.
float UIGaugeMultiply::Phase(float since, float duration) const {
    return engine::MathUtil::PingPong(since, duration) / duration;
}

void UIGaugeMultiply::OnFixedStep() {
    if (!Started) return;
    engine::SceneObject* c = cursor.Get();
    const float now = engine::Time::GameTime();
    if (moveDuration > 0.0f) {
        const float t = Phase(now - startTime, moveDuration);
        if (c) c->GetTransform().SetLocalPosition(engine::MathUtil::Lerp(p1, P2, moveCurve.Evaluate(t)));
        MultiplierValue = valueMultiplyWithTime.Evaluate(t);
    }
    if (moveRotationDuration > 0.0f) {
        const float t = Phase(now - startTimeRotation, moveRotationDuration);
        // Clamped because glm::lerp on quaternions accepts only factors from 0 to 1, and a curve
        // may overshoot. The blend is linear and shortens the quaternion, hence the normalize.
        const float k = engine::MathUtil::Clamp01(moveCurve.Evaluate(t));
        if (c) c->GetTransform().SetLocalRotation(glm::normalize(glm::lerp(r1, R2, k)));
        // With both motions on, this overwrites the value set by the movement, so the rotation
        // decides the multiplier.
        MultiplierValue = valueMultiplyWithTime.Evaluate(t);
    }
}

glm::vec3 UIGaugeMultiply::GetGlobalPosition(const glm::vec3& local) const {
    engine::SceneObject* c = cursor.Get();
    engine::Transform* parent = c ? c->GetTransform().Parent() : nullptr;
    return parent ? parent->TransformPoint(local) : local;
}

// Drops the fraction instead of rounding: 2.9 counts as 2.
int UIGaugeMultiply::WholeMultiplier() const { return static_cast<int>(std::trunc(MultiplierValue)); }

}  // namespace game

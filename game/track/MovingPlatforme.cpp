/*
 * Moves a node between two points and turns it, in fixed steps, while started_ is set. OnStart
 * either starts the platform or hands it to its trigger; the first Activate records the start
 * pose, end point and speeds, and later ones resume with the same timers. OnFixedStep waits out
 * the delay, then runs Slide and Turn, which keep separate timers and are each skipped when their
 * duration is not above zero. ResetMovingPlatform puts the node back and makes the next Activate
 * record everything again.
 */
#include "game/track/MovingPlatforme.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/serial/FieldVisitor.h"
#include "game/track/AIBase.h"
#include "game/track/TriggerMovingPlatforme.h"

namespace game {

// The default curve is a straight line, so a quarter of the trip time covers a quarter of the
// distance until a designer sets another curve.
MovingPlatforme::MovingPlatforme() : moveCurve(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

MovingPlatforme::MovingPlatforme(const MovingPlatforme& other)
    : CoreBehaviour(other),
      moveDuration(other.moveDuration),
      moveDelta(other.moveDelta),
      moveCurve(other.moveCurve),
      moveRotationDuration(other.moveRotationDuration),
      rotationDelta(other.rotationDelta),
      local(other.local),
      delayBeforeStart(other.delayBeforeStart),
      triggerMoving(other.triggerMoving),
      pingpong(other.pingpong),
      oneLoop(other.oneLoop) {}

void MovingPlatforme::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "moveDuration", moveDuration);
    engine::Field(v, "moveDelta", moveDelta);
    engine::Field(v, "moveCurve", moveCurve);
    engine::Field(v, "moveRotationDuration", moveRotationDuration);
    engine::Field(v, "rotationDelta", rotationDelta);
    engine::Field(v, "local", local);
    engine::Field(v, "delayBeforeStart", delayBeforeStart);
    engine::Field(v, "triggerMoving", triggerMoving);
    engine::Field(v, "pingpong", pingpong);
    engine::Field(v, "oneLoop", oneLoop);
}

void MovingPlatforme::OnCreate() {
    started_ = false;
    // Kept in local space whatever `local` says, because ResetMovingPlatform writes the pose back
    // through the local setter.
    startPos_ = GetTransform().LocalPosition();
    startRot_ = GetTransform().LocalRotation();
}

void MovingPlatforme::OnStart() {
    if (TriggerMovingPlatforme* trigger = triggerMoving.Get())
        trigger->Init(*this);
    else
        Activate(true);
}

glm::vec3 MovingPlatforme::GetGlobalPosition(const glm::vec3& p) const {
    const engine::Transform* parent = GetTransform().Parent();
    return parent ? parent->TransformPoint(p) : p;
}

glm::quat MovingPlatforme::GetGlobalRotation(const glm::quat& r) const {
    const engine::Transform* parent = GetTransform().Parent();
    return parent ? parent->Rotation() * r : r;
}

void MovingPlatforme::Activate(bool active) {
    if (!active) {
        started_ = false;  // frozen where it is
        return;
    }
    // A second Activate(true) while running must not touch the turnaround state below.
    if (started_) return;
    started_ = true;
    // Runs on the first activation and on the first after a reset. Resuming after Activate(false)
    // skips it, so the platform goes on from the timers and end points it had.
    if (!isInit_) {
        isInit_ = true;
        const engine::Transform& t = GetTransform();
        // Recorded in the space that Slide and Turn write in: parent space with `local`, world
        // space without.
        p1_ = local ? t.LocalPosition() : t.Position();
        r1_ = local ? t.LocalRotation() : t.Rotation();
        currentTimeMove_ = 0.0f;
        currentTimeMoveRotation_ = 0.0f;
        currentTimeMoveRotationPingPong_ = 0.0f;
        p2_ = p1_ + moveDelta;
        // No rotation without a duration: never divide by it.
        rotationSpeed_ = moveRotationDuration > 0.0f ? rotationDelta / moveRotationDuration : glm::vec3(0.0f);
        if (moveDuration > 0.0f) {
            const glm::vec3 lp = t.LocalPosition();
            // The difference of two transformed points, so the parent's position cancels out and
            // only a direction with length remains.
            curLookDir1_ = GetGlobalPosition(lp + moveDelta) - GetGlobalPosition(lp);
            curLookDir2_ = -curLookDir1_;
        }
    }
    needRotate_ = true;
    curLookDir_ = curLookDir1_;
}

void MovingPlatforme::ActivatePlateforme(bool active) {
    if (active) {
        if (!triggerMoving) Activate(true);  // a triggered platform keeps waiting for its trigger
    } else {
        // Stops any platform, including one that its trigger started.
        Activate(false);
    }
}

void MovingPlatforme::ResetMovingPlatform() {
    engine::Transform& t = GetTransform();
    t.SetLocalPositionAndRotation(startPos_, startRot_);
    inverseRot_ = false;
    curR_ = false;
    currentTimeMove_ = 0.0f;
    currentTimeMoveRotation_ = 0.0f;
    currentTimeMoveRotationPingPong_ = 0.0f;
    // Makes the next Activate read p1_ and r1_ again from the pose just restored.
    isInit_ = false;
    started_ = false;
    // The delay is not waited again, and needRotate keeps its value.
}

void MovingPlatforme::AttachAI(AIBase& ai) {
    const bool known = std::any_of(listAIAttch_.begin(), listAIAttch_.end(),
                                   [&](const engine::Ref<AIBase>& a) { return a.Get() == &ai; });
    // Stored once per rider, so StopAllAI does not stop the same one twice.
    if (!known) listAIAttch_.emplace_back(&ai);
}

void MovingPlatforme::StopAllAI() {
    // Iterates over a copy, so the loop stays valid if StopAI leads to a change in the list.
    const std::vector<engine::Ref<AIBase>> riders = listAIAttch_;
    for (const auto& a : riders)
        if (AIBase* ai = a.Get()) ai->StopAI();
}

void MovingPlatforme::OnFixedStep() {
    if (!started_) return;
    const float dt = engine::Time::DeltaTime();
    // The wait counts only while started. With a delay of 1.0 and steps of 0.25, four steps wait
    // and the fifth is the first to move.
    if (delayBeforeStart > 0.0f && currentTimeDelay_ < delayBeforeStart) {
        currentTimeDelay_ += dt;
        return;
    }
    if (moveDuration > 0.0f) Slide(dt);
    if (moveRotationDuration > 0.0f) Turn(dt);
}

void MovingPlatforme::Slide(float dt) {
    const float d = moveDuration;
    // One loop lasts d, or 2d when it goes there and back; once the timer has reached that, the
    // platform stays put.
    if (oneLoop && currentTimeMove_ >= (pingpong ? 2.0f * d : d)) return;
    currentTimeMove_ += dt;
    float t = currentTimeMove_;
    if (pingpong && !oneLoop) {
        // needRotate_ lets the turnaround fire once per round trip. With d = 2, reaching t = 2
        // switches the look direction to curLookDir2_, and reaching t = 4 switches it back to
        // curLookDir1_ and restarts the timer.
        if (t >= d && needRotate_) {
            // Turnaround: the platform now travels back.
            needRotate_ = false;
            curLookDir_ = curR_ ? curLookDir1_ : curLookDir2_;
            curR_ = !curR_;
        }
        if (t >= 2.0f * d) {
            currentTimeMove_ = t = 0.0f;
            curLookDir_ = curR_ ? curLookDir1_ : curLookDir2_;
            curR_ = !curR_;
            needRotate_ = true;
        }
    } else if (!pingpong && !oneLoop) {
        if (t >= d) currentTimeMove_ = t = 0.0f;  // starts over from p1
    }
    // Folds the time back: with d = 2, t = 3 gives s = 1, halfway on the return. The division
    // below is sound because OnFixedStep calls Slide only with moveDuration above zero.
    const float s = engine::MathUtil::PingPong(t, d);
    // A curve that leaves [0, 1] stays on the segment between the two ends.
    const float k = engine::MathUtil::Clamp01(moveCurve.Evaluate(s / d));
    const glm::vec3 p = engine::MathUtil::LerpUnclamped(p1_, p2_, k);
    if (local)
        GetTransform().SetLocalPosition(p);
    else
        GetTransform().SetPosition(p);
}

void MovingPlatforme::Turn(float dt) {
    const float D = moveRotationDuration;
    // currentTimeMoveRotation_ measures the whole loop for this limit, while the PingPong timer
    // measures just the current half.
    if (oneLoop && currentTimeMoveRotation_ >= (pingpong ? 2.0f * D : D)) return;
    currentTimeMoveRotation_ += dt;
    currentTimeMoveRotationPingPong_ += dt;
    if (pingpong) {
        if (currentTimeMoveRotationPingPong_ >= D) {
            currentTimeMoveRotationPingPong_ = 0.0f;
            // Each half of length D turns the opposite way to the one before.
            inverseRot_ = !inverseRot_;
        }
    } else if (!oneLoop && currentTimeMoveRotation_ >= D) {
        // One full run done: snap back and start over.
        currentTimeMoveRotation_ = 0.0f;
        SetCurrentRotation(r1_);
        return;
    }
    const float sign = inverseRot_ ? -1.0f : 1.0f;
    // Only this step's share of the turn: a rotationDelta of 90 over a duration of 3 is a speed of
    // 30, so a step of 0.02 turns by 0.6.
    const glm::quat step = engine::MathUtil::Euler(sign * rotationSpeed_ * dt);
    // Multiplying on the right turns about the node's own axes. Normalizing keeps rounding errors
    // from building up over many steps.
    SetCurrentRotation(glm::normalize(CurrentRotation() * step));
}

// Must read the same space that SetCurrentRotation writes, or each step would mix in the parent's
// rotation.
glm::quat MovingPlatforme::CurrentRotation() const {
    return local ? GetTransform().LocalRotation() : GetTransform().Rotation();
}

void MovingPlatforme::SetCurrentRotation(const glm::quat& q) {
    if (local)
        GetTransform().SetLocalRotation(q);
    else
        GetTransform().SetRotation(q);
}

}  // namespace game

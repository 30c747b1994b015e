/*
 * Runs a UI element's timed flight as a coroutine. Activation, start and outside calls all lead to
 * StartMove, which launches Fly only when no flight is under way. Fly waits, measures start and
 * distance once, steps the position and then reports the end. The Flight record holds the running
 * flag, routine id and waiting callbacks; Stop clears it, dropping those callbacks uncalled.
 */
#include "toolkit/ui/UIMoveToTarget.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/UiRect.h"
#include "toolkit/pool/PoolsManager.h"

namespace toolkit {

void UIMoveToTarget::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "target", target);
    engine::Field(v, "initialDelay", initialDelay);
    engine::Field(v, "animDuration", animDuration);
    engine::Field(v, "xCurve", xCurve);
    engine::Field(v, "yCurve", yCurve);
    engine::Field(v, "autoStart", autoStart);
    engine::Field(v, "destroyOnEnd", destroyOnEnd);
    engine::Field(v, "onMoveDone", onMoveDone);
}

void UIMoveToTarget::OnEnable() { StartMove(); }

void UIMoveToTarget::OnStart() {
    if (autoStart) StartMove();
}

void UIMoveToTarget::OnDisable() { Stop(); }

// Going back to the pool ends a flight (the release deactivates it as well);
// a hand-out has nothing to undo, and must not stop the flight its
// activation has just started.
void UIMoveToTarget::OnRelease() { Stop(); }
void UIMoveToTarget::OnReset() {}

void UIMoveToTarget::Stop() {
    Flight& f = *flight_;
    // Stopped before the record is cleared, since the routine's id is lost with it.
    if (f.moving) StopRoutine(f.routine);
    f = Flight{};
}

void UIMoveToTarget::StartMove() { StartMove(nullptr); }

void UIMoveToTarget::StartMove(std::function<void()> whenDone) {
    // On an inactive or dying element nothing starts, and whenDone is dropped without being
    // called.
    if (!IsActiveAndEnabled() || IsDestroying()) return;
    Flight& f = *flight_;
    // Stored before the moving check, so a call made during a flight still adds its callback to
    // that flight.
    if (whenDone) f.whenDone.push_back(std::move(whenDone));
    if (f.moving) return;
    f.moving = true;
    f.routine = StartRoutine(Fly());
}

engine::Routine UIMoveToTarget::Fly() {
    // Whoever activated the element places it during this frame.
    co_await engine::EndOfFrame();
    if (initialDelay > 0.0f) {
        co_await engine::WaitSeconds(initialDelay);
        co_await engine::EndOfFrame();
    }
    engine::UiRect* rect = Owner().GetComponent<engine::UiRect>();
    // Without a UiRect nothing moves, yet the flight still completes and reports its end.
    if (rect) {
        const glm::vec2 start = rect->AnchoredPosition();
        glm::vec2 delta(0.0f);
        // The goal is read once, so a target that moves later is not followed. With no target,
        // delta stays zero and the element stands still for the duration.
        if (engine::Transform* goal = target.Get()) {
            // Anchored position = local position - the anchor reference.
            const engine::Transform& self = GetTransform();
            // With local position (120, 40) and anchored position (20, 40), the reference is (100,
            // 0); a goal at local (300, 40) is then anchored at (200, 40), giving a delta of (180,
            // 0).
            const glm::vec2 reference = glm::vec2(self.LocalPosition()) - start;
            const engine::Transform* parent = self.Parent();
            const glm::vec3 goalLocal = parent ? parent->InverseTransformPoint(goal->Position()) : goal->Position();
            delta = glm::vec2(goalLocal) - reference - start;
        }
        float remaining = animDuration;
        // The body runs at least once, so an animDuration of 0 places the element at t = 1 without
        // another wait.
        do {
            remaining -= engine::Time::DeltaTime();
            const float t = animDuration > 0.0f ? 1.0f - remaining / animDuration : 1.0f;
            rect->SetAnchoredPosition({start.x + xCurve.Evaluate(t) * delta.x, start.y + yCurve.Evaluate(t) * delta.y});
            if (remaining > 0.0f) co_await engine::EndOfFrame();
        } while (remaining > 0.0f);
    }
    // Callbacks are taken out and the record is cleared before anyone is told, so a listener can
    // start a new flight whose callbacks are kept apart from these.
    std::vector<std::function<void()>> callbacks = std::move(flight_->whenDone);
    *flight_ = Flight{};
    onMoveDone.Invoke();
    for (auto& call : callbacks)
        if (call) call();
    // Comes last because the element is given up here, after the listeners and callbacks have run.
    if (destroyOnEnd) PoolsManager::ReleaseObject(Owner());
}

}  // namespace toolkit

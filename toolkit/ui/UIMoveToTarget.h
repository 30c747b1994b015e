#pragma once

#include <functional>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/ResetOnCopy.h"
#include "toolkit/pool/PooledObjectListener.h"

namespace engine {
class Transform;
}

namespace toolkit {

// Flies an interface element from where it stands to `target` over
// animDuration seconds of game time, after initialDelay: each frame, at the
// end of the frame, its anchored position is start + curve(t) x (target -
// start) per axis, t going from 0 to 1 (the last step may pass 1; the curves
// hold their last value there). Then onMoveDone, and with destroyOnEnd the
// element is given back to its pool (destroyed when it has none).
//
// The goal is where the target's pivot is, seen from the element's parent
// and expressed as the element's anchored position: for a target under the
// same parent with the same anchors that is the target's local position.
//
// A flight starts on activation, before the first frame when autoStart is
// set, and on StartMove. One flight at a time: a start while one is running
// starts nothing (a pooled coin is activated and then told StartMove, and
// must arrive, and be given back, once).
// Data: {"type": "UIMoveToTarget", "animDuration": 0.6, "xCurve": [[0, 0], [1, 1, 2, 0]],
//        "yCurve": [[0, 0, 0, 0], [1, 1, 3, 0]], "destroyOnEnd": true}
class UIMoveToTarget : public engine::Component, public PooledObjectListener {
public:
    engine::Ref<engine::Transform> target;
    float initialDelay = 0.0f;
    float animDuration = 0.5f;
    engine::AnimationCurve xCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve yCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool autoStart = true;
    bool destroyOnEnd = false;
    engine::Event onMoveDone;

    void Visit(engine::FieldVisitor& v) override;

    void StartMove();
    // The same, and `whenDone` is called once when the flight running after
    // this call ends (the one just started, or the one already in the air);
    // not for later flights, and not if the flight is cut short.
    void StartMove(std::function<void()> whenDone);
    bool IsMoving() const { return flight_->moving; }

    void OnRelease() override;
    void OnReset() override;

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    engine::Routine Fly();
    void Stop();

    struct Flight {
        bool moving = false;
        engine::RoutineId routine = 0;
        std::vector<std::function<void()>> whenDone;
    };
    engine::ResetOnCopy<Flight> flight_;
};

}  // namespace toolkit

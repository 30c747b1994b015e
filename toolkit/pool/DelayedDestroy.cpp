/*
 * Counts a delay down frame by frame and releases its owner when the time is up.
 */
#include "toolkit/pool/DelayedDestroy.h"

#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/pool/PoolsManager.h"

namespace toolkit {

void DelayedDestroy::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "delay", delay);
    engine::Field(v, "unscaledTime", unscaledTime);
}

// A reused copy may come back with its countdown spent, and would otherwise be released on its
// next update.
void DelayedDestroy::OnReset() { remainingDelay = delay; }

void DelayedDestroy::OnStart() { remainingDelay = delay; }

void DelayedDestroy::OnUpdate() {
    remainingDelay -= unscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    if (remainingDelay <= 0.0f) PoolsManager::ReleaseObject(Owner());
}

}  // namespace toolkit

#pragma once

#include "engine/core/Component.h"
#include "toolkit/pool/PooledObjectListener.h"

namespace toolkit {

// Gives its own object back (to its pool, or destroys it when not pooled)
// after a delay; the countdown restarts each time the object is handed out.
class DelayedDestroy : public engine::Component, public PooledObjectListener {
public:
    float delay = 0.0f;          // seconds
    bool unscaledTime = false;   // count real time instead of game time

    void Visit(engine::FieldVisitor& v) override;

    void OnRelease() override {}
    void OnReset() override;

    float RemainingDelay() const { return remainingDelay; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    float remainingDelay = 0.0f;
};

}  // namespace toolkit

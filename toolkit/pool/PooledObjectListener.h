#pragma once

namespace toolkit {

// Implemented by components on a pooled object or below it that must know
// when the object changes hands. Listeners on inactive objects are told too:
// copies are handed out inactive and go back inactive.
class PooledObjectListener {
public:
    virtual ~PooledObjectListener() = default;
    // The object went back to its pool.
    virtual void OnRelease() = 0;
    // The object is handed out again.
    virtual void OnReset() = 0;
};

}  // namespace toolkit

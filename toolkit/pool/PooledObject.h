#pragma once

#include "engine/core/Component.h"

namespace toolkit {

// Marks a template as poolable; every copy made for a pool carries it too and
// records which pool owns it and whether it is handed out.
class PooledObject : public engine::Component {
public:
    PooledObject() = default;
    // A copy starts owned by no pool; the pool manager adopts its own copies.
    PooledObject(const PooledObject& other) : engine::Component(other) {}

    int PoolId() const { return poolId; }
    bool Used() const { return used; }

    // Marks the object handed out and tells its listeners (OnReset).
    void Use();
    // Marks the object free and tells its listeners (OnRelease).
    void Release();
    void AddToPool(int id) { poolId = id; }
    void RemoveFromPool() { poolId = -1; }

protected:
    void OnDestroy() override;

private:
    template <class F>
    void TellListeners(F&& call);

    int poolId = -1;   // -1: belongs to no pool (templates, plain copies)
    bool used = true;
};

}  // namespace toolkit

#pragma once

#include "engine/core/Object.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/pool/PooledObject.h"

namespace toolkit {

// One line of the pool manager's preload list: copies made at start-up.
struct PreloadPrefab {
    engine::Ref<PooledObject> prefab;
    int preloadCount = 0;

    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "prefab", prefab);
        engine::Field(v, "preloadCount", preloadCount);
    }
};

}  // namespace toolkit

#pragma once

#include <deque>
#include <unordered_map>

#include "engine/core/Object.h"
#include "toolkit/pool/PooledObject.h"

namespace toolkit {

// The copies of one template: those waiting, oldest first, and those handed out.
struct Pool {
    int id = -1;                              // the template's object id
    engine::Ref<PooledObject> prefab;         // the template
    std::deque<engine::Ref<PooledObject>> freeObjects;
    std::unordered_map<engine::ObjectId, engine::Ref<PooledObject>> usedObjets;  // by object id
    int totalObjectsCount = 0;                // copies made since the last clear; names the next copy
};

}  // namespace toolkit

/*
 * Hands out copies of templates and takes them back for reuse, with one pool per template. In a
 * live scene with a manager, the static calls lead a poolable template to GetObjectFromPrefab,
 * which takes the oldest free copy or makes one; releasing deactivates the copy and puts it at the
 * back of the free list. A copy moves between usedObjets and freeObjects, and its poolId leads
 * back to its pool. Clear cuts that link before destroying the copies.
 */
#include "toolkit/pool/PoolsManager.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"

namespace toolkit {

namespace {

// The scene a plain copy goes to when no parent says.
engine::Scene* DefaultScene(engine::Transform* parent) {
    // The parent's scene comes first, then the manager's, then the active one, which can be null;
    // InstantiateObject checks for that.
    if (parent) return &parent->GetScene();
    if (PoolsManager* manager = PoolsManager::Instance()) return &manager->GetScene();
    return engine::Scene::Active();
}

void DestroyObject(engine::SceneObject& object) {
    engine::Scene& scene = object.GetScene();
    if (scene.IsLive())
        scene.Destroy(&object);
    else
        scene.DestroyImmediate(&object);  // tools working on stored templates
}

// Keeps a Ref across the wait, so an object destroyed in the meantime is skipped rather than
// touched.
engine::Routine DelayRelease(engine::Ref<engine::SceneObject> object, float delay) {
    co_await engine::WaitSeconds(delay);
    if (engine::SceneObject* o = object.Get()) PoolsManager::ReleaseObject(*o);
}

}  // namespace

PoolsManager::PoolsManager(const PoolsManager& other)
    : UniqueInstance<PoolsManager>(other), poolsContainer(other.poolsContainer), preloadPrefabs(other.preloadPrefabs) {}

void PoolsManager::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "poolsContainer", poolsContainer);
    engine::Field(v, "preloadPrefabs", preloadPrefabs);
}

void PoolsManager::AwakeInstance() {
    pools.clear();
    for (PreloadPrefab& line : preloadPrefabs) {
        PooledObject* prefab = line.prefab.Get();
        if (!prefab) {
            engine::Log::Warning("A preload line of the pool manager names no template", this);
            continue;
        }
        // Counts add up: two lines naming the same template with 3 and 2 leave 5 free copies in
        // its pool.
        GrowPool(GetPoolFromPrefab(*prefab), *prefab, line.preloadCount);
    }
}

void PoolsManager::OnAppQuit() { Clear(); }

void PoolsManager::OnDestroy() { Clear(); }

// ---------------------------------------------------------------- static operations

engine::Scene* PoolsManager::SceneFor(engine::Transform* parent) const {
    return parent ? &parent->GetScene() : &GetScene();
}

engine::SceneObject* PoolsManager::InstantiateObject(engine::SceneObject& prefab, engine::Transform* parent,
                                                     const glm::vec3& position, const glm::quat& rotation,
                                                     bool startActive) {
    engine::Scene* scene = DefaultScene(parent);
    if (!scene) {
        engine::Log::Error("Cannot copy " + prefab.Name() + ": there is no scene to put it in", &prefab);
        return nullptr;
    }
    // Pools serve live scenes only; elsewhere even a poolable template gets a plain copy.
    if (scene->IsLive()) {
        if (PooledObject* pooled = prefab.GetComponent<PooledObject>()) {
            if (PoolsManager* manager = Instance()) {
                PooledObject* copy = manager->GetObjectFromPrefab(*pooled, parent, position, rotation, startActive);
                return copy ? &copy->Owner() : nullptr;
            }
            engine::Log::Warning("Trying to instantiate a pooled object whereas ther is no PoolsManager in the scene",
                                 &prefab);
        }
    }
    engine::SceneObject* copy = scene->Instantiate(prefab, parent);
    copy->GetTransform().SetLocalPositionAndRotation(position, rotation);
    copy->SetActive(startActive);
    return copy;
}

void PoolsManager::ReleaseObject(engine::SceneObject& object) {
    PooledObject* pooled = object.GetComponent<PooledObject>();
    PoolsManager* manager = Instance();
    // Having a PooledObject is not enough: a plain copy of a poolable template carries one too,
    // but with poolId -1, and is destroyed.
    if (pooled && manager && pooled->PoolId() != -1) {
        manager->ReleaseObject(*pooled);
        return;
    }
    DestroyObject(object);
}

void PoolsManager::ReleasePooledObject(PooledObject& obj) {
    PoolsManager* manager = Instance();
    if (manager && obj.PoolId() != -1) {
        manager->ReleaseObject(obj);
        return;
    }
    DestroyObject(obj.Owner());
}

engine::Routine PoolsManager::DelayReleaseObject(engine::SceneObject& object, float delay) {
    return DelayRelease(engine::Ref<engine::SceneObject>(&object), delay);
}

void PoolsManager::ReleaseAllPooledChildren(engine::Transform& parent) {
    // Collected as Refs before the first release, because releasing moves copies to another parent
    // and calls listeners that may release or destroy others.
    std::vector<engine::Ref<PooledObject>> found;
    for (PooledObject* p : parent.Owner().GetComponentsInChildren<PooledObject>(engine::Search{true, true}))
        found.emplace_back(p);
    for (auto& ref : found)
        if (PooledObject* p = ref.Get(); p && p->Used()) ReleasePooledObject(*p);
}

// ---------------------------------------------------------------- pools

int PoolsManager::GetPrefabPoolId(const PooledObject& prefab) { return static_cast<int>(prefab.Owner().Id()); }

// An existing pool is returned untouched; id and prefab are filled in only for a new one. The
// reference stays valid while other pools are added, since std::map does not move its elements.
Pool& PoolsManager::GetPoolFromPrefab(PooledObject& prefab) {
    const int key = GetPrefabPoolId(prefab);
    auto [it, added] = pools.try_emplace(key);
    if (added) {
        it->second.id = key;
        it->second.prefab = &prefab;
    }
    return it->second;
}

Pool* PoolsManager::GetPoolId(int id) {
    auto it = pools.find(id);
    return it == pools.end() ? nullptr : &it->second;
}

PooledObject* PoolsManager::InstantiateObjectForPool(Pool& pool, PooledObject& prefab, engine::Transform* parent,
                                                     bool startActive) {
    // The copy takes the template's own active flag: switch it for the moment
    // of copying, so an inactive copy does not run its creation yet.
    engine::SceneObject& source = prefab.Owner();
    const bool wasActive = source.ActiveSelf();
    if (wasActive != startActive) source.SetActive(startActive);
    engine::SceneObject* copyObject = SceneFor(parent)->Instantiate(source, parent);
    if (wasActive != startActive) source.SetActive(wasActive);

    PooledObject* copy = copyObject->GetComponent<PooledObject>();
    if (!copy) {  // only when the marker's type was never registered for copying
        engine::Log::Error("The copy of " + source.Name() + " lost its PooledObject", &source);
        DestroyObject(*copyObject);
        return nullptr;
    }
    copy->AddToPool(pool.id);
    // Numbers start at 0, so the third copy of "Coin" is named "Coin_2".
    copyObject->SetName(source.Name() + "_" + std::to_string(pool.totalObjectsCount));
    // A new copy is filed as used even when made for preloading. This matches PooledObject::used,
    // which starts true, and lets GrowPool release the copy straight away.
    pool.usedObjets.emplace(copy->Id(), copy);
    ++pool.totalObjectsCount;
    return copy;
}

void PoolsManager::GrowPool(Pool& pool, PooledObject& prefab, int num) {
    for (int i = 0; i < num; ++i) {
        PooledObject* copy = InstantiateObjectForPool(pool, prefab, poolsContainer.Get(), false);
        if (!copy) return;
        // Moves the copy from usedObjets to the free list, so listeners on a preloaded copy get
        // OnRelease before their first OnReset.
        ReleaseObject(*copy);
    }
}

PooledObject* PoolsManager::GetObjectFromPrefab(PooledObject& prefab, engine::Transform* parent,
                                                const glm::vec3& position, const glm::quat& rotation,
                                                bool startActive) {
    Pool& pool = GetPoolFromPrefab(prefab);
    // A copy destroyed behind the pool's back (warned about then) is skipped.
    while (!pool.freeObjects.empty() && !pool.freeObjects.front()) pool.freeObjects.pop_front();

    PooledObject* obj = nullptr;
    if (pool.freeObjects.empty()) {
        obj = InstantiateObjectForPool(pool, prefab, parent, startActive);
        if (!obj) return nullptr;
    } else {
        // Free copies take turns: after releasing A and then B into an empty list, the next
        // request gets A.
        obj = pool.freeObjects.front().Get();
        pool.freeObjects.pop_front();
        pool.usedObjets.emplace(obj->Id(), obj);
        obj->GetTransform().SetParent(parent, false);
    }
    // Placed before it is switched on, so a reused copy does not become active at its old
    // position.
    obj->GetTransform().SetLocalPositionAndRotation(position, rotation);
    obj->Owner().SetActive(startActive);
    obj->Use();
    return obj;
}

void PoolsManager::ReleaseObject(PooledObject& obj) {
    // Stops a double release, which would list the copy twice in freeObjects and let two callers
    // receive it.
    if (!obj.Used()) {
        engine::Log::Warning("Releasing a non used object", &obj);
        return;
    }
    Pool* pool = GetPoolId(obj.PoolId());
    if (!pool) {
        engine::Log::Warning("Releasing used object but no pool found", &obj);
        return;
    }
    pool->usedObjets.erase(obj.Id());
    pool->freeObjects.emplace_back(&obj);
    obj.Owner().SetActive(false);
    obj.GetTransform().SetParent(poolsContainer.Get(), false);
    // Comes last, so listeners find the copy already inactive, under its new parent and in the
    // free list.
    obj.Release();
}

void PoolsManager::Clear() {
    for (auto& [id, pool] : pools) {
        auto orphan = [](PooledObject* obj) {
            if (!obj) return;
            // With poolId at -1, PooledObject::OnDestroy returns early and does not warn about a
            // copy destroyed here.
            obj->RemoveFromPool();
            engine::Destroy(&obj->Owner());
        };
        for (auto& ref : pool.freeObjects) orphan(ref.Get());
        for (auto& [objectId, ref] : pool.usedObjets) orphan(ref.Get());
        pool.totalObjectsCount = 0;
        pool.freeObjects.clear();
        pool.usedObjets.clear();
    }
}

void PoolsManager::SaveCurrentToPreloading() {
    preloadPrefabs.clear();
    // Saves the copies made, not those free now: a pool that made 10 and has 6 handed out is saved
    // as 10.
    for (auto& [id, pool] : pools) preloadPrefabs.push_back(PreloadPrefab{pool.prefab, pool.totalObjectsCount});
}

}  // namespace toolkit

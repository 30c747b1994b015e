#pragma once

#include <map>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "toolkit/pool/Pool.h"
#include "toolkit/pool/PooledObject.h"
#include "toolkit/pool/PreloadPrefab.h"
#include "toolkit/util/UniqueInstance.h"

namespace toolkit {

// Keeps one pool of copies per poolable template (one with a PooledObject on
// its root) so that frequent objects are reused instead of created and
// destroyed. Callers go through the static operations, which fall back to
// plain copies and destruction for templates that are not poolable or when
// the scene has no pool manager.
class PoolsManager : public UniqueInstance<PoolsManager> {
public:
    engine::Ref<engine::Transform> poolsContainer;  // where free copies wait
    std::vector<PreloadPrefab> preloadPrefabs;      // copies made at start-up

    PoolsManager() = default;
    // Designer fields only: a copy starts with no pools.
    PoolsManager(const PoolsManager& other);

    void Visit(engine::FieldVisitor& v) override;

    // ---- what callers use

    // A copy of the template whose component `prefab` is (T may also be the
    // template's SceneObject), under `parent` at the local position and
    // rotation, active or not; returns the copy's T.
    template <class T>
    static T* InstantiatePrefab(T& prefab, engine::Transform* parent = nullptr, const glm::vec3& position = glm::vec3(0.0f),
                                const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), bool startActive = true) {
        engine::SceneObject* copy = InstantiateObject(ObjectOf(prefab), parent, position, rotation, startActive);
        if (!copy) return nullptr;
        if constexpr (std::is_same_v<T, engine::SceneObject>)
            return copy;
        else
            return copy->GetComponent<T>();
    }
    // Gives an object back: to its pool when it has one, else destroys it.
    static void ReleaseObject(engine::SceneObject& object);
    static void ReleasePooledObject(PooledObject& obj);
    // A routine (for the caller to start) that releases the object after
    // `delay` seconds of game time.
    static engine::Routine DelayReleaseObject(engine::SceneObject& object, float delay);
    // Releases every handed-out pooled object on or below `parent`, inactive ones included.
    static void ReleaseAllPooledChildren(engine::Transform& parent);

    // ---- pool bookkeeping

    PooledObject* GetObjectFromPrefab(PooledObject& prefab, engine::Transform* parent, const glm::vec3& position,
                                      const glm::quat& rotation, bool startActive);
    Pool& GetPoolFromPrefab(PooledObject& prefab);
    Pool* GetPoolId(int id);
    static int GetPrefabPoolId(const PooledObject& prefab);
    PooledObject* InstantiateObjectForPool(Pool& pool, PooledObject& prefab, engine::Transform* parent, bool startActive);
    void GrowPool(Pool& pool, PooledObject& prefab, int num);
    void ReleaseObject(PooledObject& obj);
    // Orphans every copy (pool id -1) and destroys it; the pools stay, empty.
    void Clear();
    // Designers' tool: the preload list becomes the pool sizes reached so far.
    void SaveCurrentToPreloading();

    const std::map<int, Pool>& Pools() const { return pools; }

    void OnAppQuit() override;

protected:
    void AwakeInstance() override;
    void OnDestroy() override;

private:
    static engine::SceneObject& ObjectOf(engine::SceneObject& o) { return o; }
    static engine::SceneObject& ObjectOf(engine::Component& c) { return c.Owner(); }
    static engine::SceneObject* InstantiateObject(engine::SceneObject& prefab, engine::Transform* parent,
                                                  const glm::vec3& position, const glm::quat& rotation, bool startActive);
    engine::Scene* SceneFor(engine::Transform* parent) const;

    std::map<int, Pool> pools;  // ordered by id, so the preload list comes out in a stable order
};

}  // namespace toolkit

#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/pool/PooledObjectListener.h"
#include "toolkit/pool/PoolsManager.h"

namespace game {

// A node that holds one copy of a template, taken from the pools, and gives
// it back again. Inside a pooled section it refills itself each time the
// section is handed out again.
template <class T>
class GenericPrefabSpawner : public engine::Component, public toolkit::PooledObjectListener {
public:
    GenericPrefabSpawner() = default;
    // Designer fields only: a copy makes its own instance.
    GenericPrefabSpawner(const GenericPrefabSpawner& other) : engine::Component(other), prefab(other.prefab) {}

    void Visit(engine::FieldVisitor& v) override { engine::Field(v, "prefab", prefab); }

    void Spawn() {
        T* source = prefab.Get();
        if (!source) return;
        Clean();
        T* copy = toolkit::PoolsManager::InstantiatePrefab(*source, &GetTransform(), glm::vec3(0.0f),
                                                           glm::quat(1.0f, 0.0f, 0.0f, 0.0f), false);
        instance = copy;
        if (copy) {
            engine::Transform& t = copy->GetTransform();
            t.SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            t.SetLocalScale(glm::vec3(1.0f));
            copy->Owner().SetActive(true);
        }
        OnSpawned();
    }

    // Gives back the copy and every other child of this node, each once.
    void Clean() {
        engine::Transform& self = GetTransform();
        if (T* copy = instance.Get(); copy && copy->GetTransform().Parent() == &self) {
            toolkit::PoolsManager::ReleaseObject(copy->Owner());
        }
        instance.Reset();
        // Pooled children leave the node when given back, so work on a copy
        // of the list; children already on their way out are skipped.
        const std::vector<engine::Transform*> children = self.Children();
        std::vector<engine::Ref<engine::SceneObject>> toRelease;
        for (engine::Transform* child : children) toRelease.emplace_back(&child->Owner());
        for (auto& ref : toRelease) {
            engine::SceneObject* child = ref.Get();
            if (!child || child->IsDestroying() || child->GetTransform().Parent() != &self) continue;
            toolkit::PoolsManager::ReleaseObject(*child);
        }
    }

    // Designers' tool: spawns this spawner and every spawner below it.
    void RecursiveSpawn() { RecursiveSpawnFrom(Owner()); }
    static void RecursiveSpawnFrom(engine::SceneObject& root);

    // Pool hooks: given back with its section, refilled when handed out again.
    void OnRelease() override { Clean(); }
    void OnReset() override { Spawn(); }

    // Designer field.
    engine::Ref<T> prefab;
    // The copy made (for derived spawners).
    engine::Ref<T> instance;

protected:
    void OnCreate() override { CreationSpawn(); }
    // What creation does; the ambiance props wait for their ambiance instead.
    virtual void CreationSpawn() { Spawn(); }
    virtual void OnSpawned() {}
};

// The spawner of a plain template node.
class PrefabSpawner : public GenericPrefabSpawner<engine::Transform> {};

template <class T>
void GenericPrefabSpawner<T>::RecursiveSpawnFrom(engine::SceneObject& root) {
    if (PrefabSpawner* own = root.GetComponent<PrefabSpawner>()) own->Spawn();
    std::vector<engine::Ref<engine::SceneObject>> below;
    for (PrefabSpawner* s : root.GetComponentsInChildren<PrefabSpawner>(engine::Search{false, false}))
        below.emplace_back(&s->Owner());
    for (auto& ref : below)
        if (engine::SceneObject* node = ref.Get()) RecursiveSpawnFrom(*node);
}

}  // namespace game

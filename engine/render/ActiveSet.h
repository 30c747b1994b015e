#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

// The components of one type that are active and enabled right now, in the
// order they became so. Components join in OnEnable and leave in OnDisable,
// which the frame cycle also runs before destruction, so the pointers never
// dangle. Lets cameras, canvases and lights be found without walking the scene.
template <class T>
class ActiveSet {
public:
    static void Add(T* component) {
        auto& list = List();
        if (std::find(list.begin(), list.end(), component) == list.end()) list.push_back(component);
    }
    static void Remove(T* component) { std::erase(List(), component); }

    // Members living in `scene` (the active scene when null), those being
    // destroyed left out, in joining order.
    static std::vector<T*> InScene(const Scene* scene = nullptr) {
        if (!scene) scene = Scene::Active();
        std::vector<T*> out;
        for (T* c : List())
            if (&c->GetScene() == scene && !c->IsDestroying()) out.push_back(c);
        return out;
    }
    template <class F>
    static T* FirstInScene(const Scene* scene, F&& accept) {
        if (!scene) scene = Scene::Active();
        for (T* c : List())
            if (&c->GetScene() == scene && !c->IsDestroying() && accept(*c)) return c;
        return nullptr;
    }
    template <class F>
    static T* LastInScene(const Scene* scene, F&& accept) {
        if (!scene) scene = Scene::Active();
        const auto& list = List();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (&(*it)->GetScene() == scene && !(*it)->IsDestroying() && accept(**it)) return *it;
        return nullptr;
    }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine

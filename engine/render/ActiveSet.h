#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>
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
    // Constant time: a level's thousands of renderers join and leave at every
    // copy and destruction. Leavers leave a hole, closed when holes pile up.
    static void Add(T* component) {
        State& s = Get();
        if (s.slots.contains(component)) return;
        s.slots.emplace(component, s.list.size());
        s.list.push_back(component);
    }
    static void Remove(T* component) {
        State& s = Get();
        auto it = s.slots.find(component);
        if (it == s.slots.end()) return;
        s.list[it->second] = nullptr;
        s.slots.erase(it);
        if (++s.holes > 32 && s.holes * 2 > s.list.size()) Compact(s);
    }

    // Members living in `scene` (the active scene when null), those being
    // destroyed left out, in joining order.
    static std::vector<T*> InScene(const Scene* scene = nullptr) {
        if (!scene) scene = Scene::Active();
        std::vector<T*> out;
        for (T* c : Get().list)
            if (c && &c->GetScene() == scene && !c->IsDestroying()) out.push_back(c);
        return out;
    }
    template <class F>
    static T* FirstInScene(const Scene* scene, F&& accept) {
        if (!scene) scene = Scene::Active();
        for (T* c : Get().list)
            if (c && &c->GetScene() == scene && !c->IsDestroying() && accept(*c)) return c;
        return nullptr;
    }
    template <class F>
    static T* LastInScene(const Scene* scene, F&& accept) {
        if (!scene) scene = Scene::Active();
        const auto& list = Get().list;
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (*it && &(*it)->GetScene() == scene && !(*it)->IsDestroying() && accept(**it)) return *it;
        return nullptr;
    }

private:
    struct State {
        std::vector<T*> list;  // joining order, null where one left
        std::unordered_map<T*, std::size_t> slots;
        std::size_t holes = 0;
    };
    static State& Get() {
        static State state;
        return state;
    }
    static void Compact(State& s) {
        std::erase(s.list, nullptr);
        for (std::size_t i = 0; i < s.list.size(); ++i) s.slots[s.list[i]] = i;
        s.holes = 0;
    }
};

}  // namespace engine

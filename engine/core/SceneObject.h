#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// Which objects a component search looks at.
struct Search {
    bool includeInactive = false;  // also objects not active in the hierarchy
    bool includeSelf = true;       // the starting object itself
};

// A node of the scene: a name, an active flag, a layer, a transform and the
// components that give it behaviour. Owned by its scene.
class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    Scene& GetScene() const { return *scene_; }
    Transform& GetTransform() const { return *transform_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& DisplayName() const override { return name_; }

    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Components.
    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>();
        T* raw = component.get();
        AttachComponent(std::move(component), HooksOf<T>());
        return raw;
    }
    // For factories that know the hooks of the concrete type.
    Component* AttachComponent(std::unique_ptr<Component> component, std::uint8_t hooks);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // The first component of type T not being destroyed. Answers (a miss
    // too) are remembered per type until the component list changes, so hot
    // paths such as the interface layout may ask every frame.
    template <class T>
    T* GetComponent() const {
        const void* key = &typeid(T);
        for (const Lookup& l : lookups_)
            if (l.type == key) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) {
                found = t;
                break;
            }
        Remember(key, const_cast<std::remove_const_t<T>*>(found));
        return found;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    }
    // First match on this object (unless excluded) and below, depth first in
    // child order.
    template <class T>
    T* GetComponentInChildren(Search search = {}) const {
        T* found = nullptr;
        WalkDown(search, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(Search search = {}) const {
        std::vector<T*> out;
        WalkDown(search, [&](const SceneObject& o) {
            o.GetComponents(out);
            return true;
        });
        return out;
    }
    // Nearest match on this object (unless excluded) or above it.
    template <class T>
    T* GetComponentInParent(Search search = {}) const {
        for (const SceneObject* o = search.includeSelf ? this : ParentObject(); o; o = o->ParentObject()) {
            if (!search.includeInactive && !o->activeInHierarchy_) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    SceneObject* ParentObject() const;

    // Walks this subtree depth first in child order; the visitor returns false
    // to stop. Inactive subtrees are skipped unless included.
    template <class F>
    bool WalkDown(Search search, F&& visit) const {
        if (!search.includeInactive && !activeInHierarchy_) return true;
        if (search.includeSelf && !visit(*this)) return false;
        for (Transform* child : transform_->Children()) {
            if (!child->Owner().WalkDown(Search{search.includeInactive, true}, visit)) return false;
        }
        return true;
    }

private:
    void RefreshActive(bool parentActive);
    // Called whenever components_ or a component's destruction mark changes.
    void ForgetLookups() const;
    void Remember(const void* type, void* found) const {
        lookups_[nextLookup_] = {type, found};
        nextLookup_ = static_cast<std::uint8_t>((nextLookup_ + 1) % lookups_.size());
    }

    Scene* scene_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true once the object is placed in a live scene
    bool building_ = false;           // being built by a copy: callbacks wait for the end
    bool dying_ = false;              // its destruction is running
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t sceneIndex_ = 0;
    // Recent GetComponent answers by type (found: the T* as void*, or null).
    struct Lookup {
        const void* type = nullptr;
        void* found = nullptr;
    };
    mutable std::array<Lookup, 8> lookups_{};
    mutable std::uint8_t nextLookup_ = 0;

    friend class Scene;
    friend class Transform;
    friend class Component;
};

}  // namespace engine

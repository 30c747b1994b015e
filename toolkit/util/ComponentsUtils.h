#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace toolkit {

// Look-ups that fill a cached reference only when it is empty, so components
// can ask for their collaborators every time without searching every time.
class ComponentsUtils {
public:
    // The T on the parent's own object, or null.
    template <class T>
    static T* GetRequiredComponent(const engine::SceneObject& parent) {
        return parent.GetComponent<T>();
    }
    template <class T>
    static T* GetRequiredComponent(const engine::Component& parent) {
        return GetRequiredComponent<T>(parent.Owner());
    }

    // True when `component` still holds a live T; otherwise looks it up on
    // the parent's object and tells whether one was found.
    template <class T, class Parent>
    static bool GetRequiredComponent(const Parent& parent, engine::Ref<T>& component) {
        if (component && !component->IsDestroying()) return true;
        component = GetRequiredComponent<T>(parent);
        return static_cast<bool>(component);
    }

    // True when `component` is set; otherwise the first active T on the
    // parent's object or below it.
    template <class T, class Parent>
    static bool GetRequiredComponentInChildren(const Parent& parent, engine::Ref<T>& component) {
        if (component) return true;
        component = ObjectOf(parent).template GetComponentInChildren<T>(engine::Search{false, true});
        return static_cast<bool>(component);
    }

    // True when `component` is set; otherwise the nearest active T on the
    // parent's object or above it.
    template <class T, class Parent>
    static bool GetRequiredComponentInParent(const Parent& parent, engine::Ref<T>& component) {
        if (component) return true;
        component = ObjectOf(parent).template GetComponentInParent<T>(engine::Search{false, true});
        return static_cast<bool>(component);
    }

private:
    static const engine::SceneObject& ObjectOf(const engine::SceneObject& o) { return o; }
    static const engine::SceneObject& ObjectOf(const engine::Component& c) { return c.Owner(); }
};

}  // namespace toolkit

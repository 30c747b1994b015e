#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

struct AssetProblems;

class SceneObject;
class Transform;
class Scene;
class Collider;
class FieldVisitor;
class Routine;

using RoutineId = std::uint64_t;
using DelayedCallId = std::uint64_t;

// Which frame callbacks a component type overrides; worked out at compile time
// when the component is added, so the frame cycle calls only those.
enum ComponentHooks : std::uint8_t {
    kHookUpdate = 1 << 0,
    kHookLateUpdate = 1 << 1,
    kHookFixedStep = 1 << 2,
};

// Behaviour attached to a scene object. Designer fields are listed by Visit;
// the callbacks below are called by the frame cycle:
//   OnCreate    once, when the object is first active (at once inside the copy
//               call for an active copy, at the first activation otherwise)
//   OnEnable /  each time the component becomes active and enabled / stops being so
//   OnDisable
//   OnStart     once, before the first OnUpdate, when active and enabled
//   OnUpdate, OnLateUpdate, OnFixedStep   every frame / after updates / every fixed step
//   OnDestroy   when destroyed, if OnCreate ran
// Copies are made with the copy constructor (designer fields and all plain
// values), then references into the copied tree are relinked through Visit.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    bool HasOwner() const { return owner_ != nullptr; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    const std::string& DisplayName() const override;

    // Designer fields: loading, copying (reference relinking) and inspecting.
    virtual void Visit(FieldVisitor& visitor) {}
    // Designer rules checked once a template that declares (or `set`s) this
    // component is read and its "#node" references are linked. Each problem
    // names a field of this component and stops the template's load.
    virtual void CheckTemplate(AssetProblems& problems) const {}

    // Routines and delayed calls. They belong to this component: they stop when
    // its object is deactivated or destroyed, or the component is destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    DelayedCallId Invoke(std::function<void()> call, float delaySeconds, bool realTime = false);
    void CancelInvoke(DelayedCallId id);
    void CancelAllInvokes();

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedStep() {}
    virtual void OnDestroy() {}

public:
    // Contacts: called on the components of both objects of a pair.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerLeave(Collider& other) {}
    // Application notifications.
    virtual void OnAppPause(bool paused) {}
    virtual void OnAppFocus(bool focused) {}
    virtual void OnAppQuit() {}

private:
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;     // OnCreate ran
    bool started_ = false;     // OnStart ran
    bool liveEnabled_ = false; // OnEnable ran without a matching OnDisable
    bool queuedForStart_ = false;
    int startSlot_ = -1;       // where it waits in the scene's first-frame list
    bool dying_ = false;       // its destruction is running
    std::uint8_t hooks_ = 0;
    int updateSlot_ = -1, lateSlot_ = -1, fixedSlot_ = -1;
    std::uint32_t routineCount_ = 0;  // live routines owned, so stopping none is free

    friend class SceneObject;
    friend class Scene;
    friend class RoutineScheduler;
};

// Computes the hook mask of a component type. Naming a callback through a type
// derived from T gives a member pointer of the class that last declared it, so
// a type overrides a callback when that class is not Component. Overrides must
// be protected or public, and component types must not be final.
template <class T>
struct HookProbe : T {
    static constexpr std::uint8_t Mask() {
        std::uint8_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&HookProbe::OnUpdate), void (Component::*)()>) mask |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&HookProbe::OnLateUpdate), void (Component::*)()>)
            mask |= kHookLateUpdate;
        if constexpr (!std::is_same_v<decltype(&HookProbe::OnFixedStep), void (Component::*)()>)
            mask |= kHookFixedStep;
        return mask;
    }
};

template <class T>
constexpr std::uint8_t HooksOf() {
    return HookProbe<T>::Mask();
}

}  // namespace engine

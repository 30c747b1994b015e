/*
 * Ties a component to its scene object and forwards routines and delayed calls to the scene's
 * scheduler, passing itself as their owner. The scene is reached through owner_, so without an
 * owner the start calls return 0 and the stop calls do nothing, while GetTransform and GetScene
 * require one.
 */
#include "engine/core/Component.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

namespace engine {

// Only the enabled flag is taken over: the copy gets its own id and anchor, and its owner,
// lifecycle flags and slots start at their defaults.
Component::Component(const Component& other) : Object(), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Scene& Component::GetScene() const { return owner_->GetScene(); }

const std::string& Component::DisplayName() const { return owner_ ? owner_->Name() : Object::DisplayName(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so a change made while inactive or before OnCreate is kept
    // without notifying the scene.
    if (!owner_ || !owner_->ActiveInHierarchy() || !created_) return;
    Scene& scene = GetScene();
    if (enabled)
        scene.OnActivated(this);
    else
        scene.OnDeactivated(this);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->ActiveInHierarchy() || IsDestroying()) {
        Log::Warning("A routine cannot start on an inactive or destroyed object", this);
        return 0;
    }
    return GetScene().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (owner_) GetScene().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (owner_) GetScene().Routines().StopAll(*this);
}

DelayedCallId Component::Invoke(std::function<void()> call, float delaySeconds, bool realTime) {
    // Unlike StartRoutine, this accepts an inactive object.
    if (!owner_ || IsDestroying()) return 0;
    return GetScene().Routines().AddDelayedCall(*this, std::move(call), delaySeconds, realTime);
}

void Component::CancelInvoke(DelayedCallId id) {
    if (owner_) GetScene().Routines().CancelDelayedCall(id);
}

void Component::CancelAllInvokes() {
    if (owner_) GetScene().Routines().CancelAllDelayedCalls(*this);
}

}  // namespace engine

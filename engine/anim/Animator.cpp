/*
 * Connects a state machine to a scene object: each update advances the machine, whose callbacks
 * are passed on to listeners or turned into method calls on the owner's components. The machine is
 * derived from the controller asset, so copying, loading or changing the asset builds it anew,
 * which drops the current state and parameter values.
 */
#include "engine/anim/Animator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

Animator::Animator(const Animator& other)
    : Component(other), useRealTime(other.useRealTime), controller_(other.controller_) {
    // The machine is not copied, because its callbacks capture the other animator's address.
    Rebuild();
}

void Animator::Visit(FieldVisitor& v) {
    Field(v, "controller", controller_);
    Field(v, "useRealTime", useRealTime);
    // Rebuilds only if there is no graph yet or the asset now holds a different one, so an
    // unchanged controller keeps its running state.
    if (v.WantsValues() && (!machine_.Controller() || (controller_ && machine_.Controller() != controller_->Controller().get())))
        Rebuild();
}

void Animator::SetController(std::shared_ptr<AnimatorControllerAsset> controller) {
    controller_ = std::move(controller);
    Rebuild();
}

void Animator::Rebuild() {
    machine_ = controller_ && controller_->Controller() ? AnimatorStateMachine(controller_->Controller())
                                                        : AnimatorStateMachine();
    machine_.onStateEnter = [this](const std::string& s) { onStateEnter.Invoke(s); };
    machine_.onStateExit = [this](const std::string& s) { onStateExit.Invoke(s); };
    machine_.onEvent = [this](const std::string& e) { RaiseAnimationEvent(e); };
}

void Animator::RaiseAnimationEvent(const std::string& name) {
    if (!HasOwner()) return;
    // Works from a snapshot of references, since a called method may add or remove components;
    // references that have become null are skipped.
    std::vector<Ref<Component>> targets;
    for (const auto& c : Owner().Components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (!c) continue;
        if (const auto* method = TypeRegistry::Instance().FindMethod(*c, name)) (*method)(*c);
    }
}

void Animator::OnUpdate() { machine_.Update(useRealTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

}  // namespace engine

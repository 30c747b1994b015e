#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/anim/AnimatorStateMachine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

// Runs a designer state graph on a scene object. Parameters are set by name;
// absent ones are harmless. A timed state's end event calls the method of
// that name on the object's components (e.g. "DisableNow").
class Animator : public Component {
public:
    Animator() = default;
    Animator(const Animator& other);

    void Visit(FieldVisitor& v) override;

    void SetController(std::shared_ptr<AnimatorControllerAsset> controller);
    const std::shared_ptr<AnimatorControllerAsset>& ControllerAsset() const { return controller_; }

    void SetFloat(std::string_view name, float value) { machine_.SetFloat(name, value); }
    float GetFloat(std::string_view name) const { return machine_.GetFloat(name); }
    void SetBool(std::string_view name, bool value) { machine_.SetBool(name, value); }
    bool GetBool(std::string_view name) const { return machine_.GetBool(name); }
    void SetTrigger(std::string_view name) { machine_.SetTrigger(name); }
    void ResetTrigger(std::string_view name) { machine_.ResetTrigger(name); }
    bool IsTriggerPending(std::string_view name) const { return machine_.IsTriggerPending(name); }
    bool HasParameter(std::string_view name, AnimatorParameterType type) const {
        return machine_.HasParameter(name, type);
    }
    const std::vector<AnimatorParameter>& Parameters() const { return machine_.Parameters(); }
    const std::string& CurrentStateName() const { return machine_.CurrentStateName(); }
    float CurrentStateTime() const { return machine_.CurrentStateTime(); }
    bool Play(std::string_view state) { return machine_.Play(state); }
    // Advances the graph by hand (the frame cycle does it every frame).
    void Step(float deltaTime) { machine_.Update(deltaTime); }

    // Code notifications.
    Callback<const std::string&> onStateEnter;
    Callback<const std::string&> onStateExit;

    bool useRealTime = false;  // interface animations run while the game clock stops

protected:
    void OnUpdate() override;

private:
    void Rebuild();
    void RaiseAnimationEvent(const std::string& name);

    std::shared_ptr<AnimatorControllerAsset> controller_;
    AnimatorStateMachine machine_;
};

}  // namespace engine

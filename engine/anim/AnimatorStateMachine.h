#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

// Runs one AnimatorController: parameter values, the current state and its
// time. A plain object; the animator component owns one and calls Update once
// per frame.
//
// Parameters are keyed by name and kind, so a bool and a trigger may share a
// name. Setting a parameter the controller does not declare does nothing;
// reading one gives 0 or false. A trigger stays pending until a transition
// that tests it fires, or until ResetTrigger.
class AnimatorStateMachine {
public:
    using NameCallback = std::function<void(const std::string&)>;

    AnimatorStateMachine() = default;  // no controller: every parameter absent, no state
    explicit AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController* Controller() const { return controller_.get(); }

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerPending(std::string_view name) const;
    bool HasParameter(std::string_view name, AnimatorParameterType type) const;
    // The declared parameters, in declaration order.
    const std::vector<AnimatorParameter>& Parameters() const;

    // One frame: the current state's time advances by deltaTime (a timed state
    // reaching its end raises its onEnd event), then at most one transition
    // fires: transitions from "Any" first, then the current state's, in order.
    // Firing consumes the triggers its conditions test, raises onStateExit for
    // the old state, then onStateEnter for the new one, whose time starts at 0.
    void Update(float deltaTime);

    // Jumps to a state at once (exit and enter callbacks run); false, and no
    // change, for an unknown state.
    bool Play(std::string_view stateName);
    // Back to the controller's defaults and its default state at time 0,
    // pending triggers dropped, no callbacks.
    void Rebind();

    // "" when there is no state.
    const std::string& CurrentStateName() const;
    int CurrentStateIndex() const { return current_; }
    // Seconds since the current state was entered.
    float CurrentStateTime() const { return time_; }
    // Time over the state's duration: 1 at its end, growing past 1 while a
    // looping state repeats (or a finished one holds). 0 for an untimed state.
    float NormalizedTime() const;

    NameCallback onStateEnter;
    NameCallback onStateExit;  // state-exit callbacks: flags cleared when a state ends
    NameCallback onEvent;      // a timed state's onEnd

private:
    int FindValue(std::string_view name, AnimatorParameterType type) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    bool Ready(const AnimatorTransition& transition) const;
    void Fire(const AnimatorTransition& transition);
    void ChangeState(int to);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;  // per declared parameter; bools and triggers as 0 or 1
    std::array<std::map<std::string, int, std::less<>>, 3> index_;  // by kind: name -> parameter index
    int current_ = -1;
    float time_ = 0.0f;
    unsigned changes_ = 0;  // counts state changes, to notice one made from inside a callback
};

}  // namespace engine

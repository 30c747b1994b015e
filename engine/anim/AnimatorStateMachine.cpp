/*
 * Runs a state graph one step per Update: time advances, end events are raised, then the first
 * transition whose target, exit time and conditions all pass is fired. Parameter values live in
 * one float array in declaration order, reached through a name map per kind. Transitions and Play
 * both switch state through ChangeState, which counts each switch so that Update can tell when a
 * callback has already made one. Rebind resets the state without going through it.
 */
#include "engine/anim/AnimatorStateMachine.h"

#include <cmath>

namespace engine {

namespace {

// The enum's order picks the map in index_: Float 0, Bool 1, Trigger 2. A fourth kind would need a
// larger array.
size_t Kind(AnimatorParameterType type) { return static_cast<size_t>(type); }

}  // namespace

AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    if (!controller_) return;
    const auto& params = controller_->parameters;
    for (size_t i = 0; i < params.size(); ++i)
        index_[Kind(params[i].type)].emplace(params[i].name, static_cast<int>(i));  // first declaration wins
    // Sizes values_ to the parameters, which the indexes stored above rely on.
    Rebind();
}

void AnimatorStateMachine::Rebind() {
    if (!controller_) return;
    const auto& params = controller_->parameters;
    values_.assign(params.size(), 0.0f);
    for (size_t i = 0; i < params.size(); ++i) {
        if (params[i].type == AnimatorParameterType::Float) values_[i] = params[i].defaultFloat;
        if (params[i].type == AnimatorParameterType::Bool) values_[i] = params[i].defaultBool ? 1.0f : 0.0f;
    }
    const int count = static_cast<int>(controller_->states.size());
    const int wanted = controller_->defaultState;
    // An out-of-range default falls back to state 0, and a graph with no states gives -1. So a
    // current_ of 0 or more implies a controller and a valid index, which the methods below rely
    // on without checking again.
    current_ = count == 0 ? -1 : (wanted >= 0 && wanted < count ? wanted : 0);
    time_ = 0.0f;
}

int AnimatorStateMachine::FindValue(std::string_view name, AnimatorParameterType type) const {
    const auto& map = index_[Kind(type)];
    const auto it = map.find(name);
    return it == map.end() ? -1 : it->second;
}

void AnimatorStateMachine::SetFloat(std::string_view name, float value) {
    if (const int i = FindValue(name, AnimatorParameterType::Float); i >= 0) values_[i] = value;
}

float AnimatorStateMachine::GetFloat(std::string_view name) const {
    const int i = FindValue(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[i] : 0.0f;
}

void AnimatorStateMachine::SetBool(std::string_view name, bool value) {
    if (const int i = FindValue(name, AnimatorParameterType::Bool); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}

bool AnimatorStateMachine::GetBool(std::string_view name) const {
    const int i = FindValue(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[i] != 0.0f;
}

void AnimatorStateMachine::SetTrigger(std::string_view name) {
    if (const int i = FindValue(name, AnimatorParameterType::Trigger); i >= 0) values_[i] = 1.0f;
}

void AnimatorStateMachine::ResetTrigger(std::string_view name) {
    if (const int i = FindValue(name, AnimatorParameterType::Trigger); i >= 0) values_[i] = 0.0f;
}

bool AnimatorStateMachine::IsTriggerPending(std::string_view name) const {
    const int i = FindValue(name, AnimatorParameterType::Trigger);
    return i >= 0 && values_[i] != 0.0f;
}

bool AnimatorStateMachine::HasParameter(std::string_view name, AnimatorParameterType type) const {
    return FindValue(name, type) >= 0;
}

const std::vector<AnimatorParameter>& AnimatorStateMachine::Parameters() const {
    static const std::vector<AnimatorParameter> none;
    return controller_ ? controller_->parameters : none;
}

const std::string& AnimatorStateMachine::CurrentStateName() const {
    static const std::string none;
    return current_ >= 0 ? controller_->states[current_].name : none;
}

float AnimatorStateMachine::NormalizedTime() const {
    if (current_ < 0) return 0.0f;
    const float duration = controller_->states[current_].duration;
    return duration > 0.0f ? time_ / duration : 0.0f;
}

bool AnimatorStateMachine::ConditionsHold(const AnimatorTransition& transition) const {
    for (const auto& c : transition.conditions) {
        const int i = FindValue(c.parameter, c.ParameterType());
        if (i < 0) return false;  // an undeclared parameter never holds
        const float v = values_[i];
        switch (c.op) {
            case AnimatorConditionOp::IsTrue:
            case AnimatorConditionOp::Trigger:
                if (v == 0.0f) return false;
                break;
            case AnimatorConditionOp::IsFalse:
                if (v != 0.0f) return false;
                break;
            case AnimatorConditionOp::Greater:
                // Written as a negated test so that a NaN value fails both Greater and Less.
                if (!(v > c.threshold)) return false;
                break;
            case AnimatorConditionOp::Less:
                if (!(v < c.threshold)) return false;
                break;
        }
    }
    return true;
}

bool AnimatorStateMachine::Ready(const AnimatorTransition& transition) const {
    if (transition.to < 0 || transition.to >= static_cast<int>(controller_->states.size())) return false;
    if (transition.hasExitTime) {
        const float duration = controller_->states[current_].duration;
        // time_ does not wrap in a looping state, so there the exit time stays met from the end of
        // the first pass on.
        if (duration > 0.0f && time_ < duration) return false;
    }
    return ConditionsHold(transition);
}

void AnimatorStateMachine::Fire(const AnimatorTransition& transition) {
    // Triggers are cleared before the callbacks run, so one set again inside a callback stays
    // pending for a later Update.
    for (const auto& c : transition.conditions)
        if (c.op == AnimatorConditionOp::Trigger) ResetTrigger(c.parameter);
    ChangeState(transition.to);
}

void AnimatorStateMachine::ChangeState(int to) {
    ++changes_;
    const int from = current_;
    // current_ still names the old state during the exit callback; the new index and zero time are
    // in place before the enter callback.
    if (from >= 0 && onStateExit) onStateExit(controller_->states[from].name);
    current_ = to;
    time_ = 0.0f;
    if (onStateEnter) onStateEnter(controller_->states[to].name);
}

bool AnimatorStateMachine::Play(std::string_view stateName) {
    if (!controller_) return false;
    const int to = controller_->FindState(stateName);
    if (to < 0) return false;
    ChangeState(to);
    return true;
}

void AnimatorStateMachine::Update(float deltaTime) {
    if (current_ < 0) return;
    const AnimatorStateDef& state = controller_->states[current_];
    const unsigned changesBefore = changes_;

    const float previous = time_;
    // A zero or negative step leaves the clock alone, yet transitions are still checked.
    if (deltaTime > 0.0f) time_ += deltaTime;

    if (state.duration > 0.0f && !state.onEnd.empty()) {
        int ends = 0;
        if (state.loop) {
            // Counts the ends passed in this step, which may be several: with a duration of 0.5,
            // going from 0.4 to 1.1 gives floor(2.2) - floor(0.8) = 2.
            ends = static_cast<int>(std::floor(time_ / state.duration) - std::floor(previous / state.duration));
        } else if (previous < state.duration && time_ >= state.duration) {
            ends = 1;
        }
        // Stops raising ends once a callback has switched states, as the rest belong to a state
        // that has been left or restarted.
        for (int i = 0; i < ends && changes_ == changesBefore; ++i)
            if (onEvent) onEvent(state.onEnd);
    }
    // A callback that switched states has decided this frame already.
    if (changes_ != changesBefore) return;

    for (const auto& t : controller_->anyStateTransitions) {
        // Without this skip, a condition that stays true could re-enter its own target on each
        // Update and hold its time at 0.
        if (t.to == current_ && !t.canTransitionToSelf) continue;
        if (Ready(t)) {
            Fire(t);
            return;
        }
    }
    for (const auto& t : state.transitions) {
        if (Ready(t)) {
            Fire(t);
            return;
        }
    }
}

}  // namespace engine

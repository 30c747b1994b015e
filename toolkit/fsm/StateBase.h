#pragma once

#include <functional>

namespace toolkit {

// One state of a FiniteStateMachine: up to three callbacks and an optional
// automatic transition after a duration. The owner creates its states once and
// keeps them; the machine only points at them.
template <typename T>
class StateBase {
public:
    virtual ~StateBase() = default;

    std::function<void()> startAction;
    std::function<void()> updateAction;
    std::function<void()> leaveAction;

    void SetAutoTransition(StateBase<T>* nextState, float duration) {
        maxDuration_ = duration;
        nextState_ = nextState;
    }

    void Enter() {
        if (startAction) startAction();
    }
    void Update() {
        if (updateAction) updateAction();
    }
    void Leave() {
        if (leaveAction) leaveAction();
    }

    float MaxDuration() const { return maxDuration_; }
    void SetMaxDuration(float duration) { maxDuration_ = duration; }
    StateBase<T>* NextState() const { return nextState_; }
    void SetNextState(StateBase<T>* state) { nextState_ = state; }

private:
    float maxDuration_ = 0.0f;
    StateBase<T>* nextState_ = nullptr;
};

}  // namespace toolkit

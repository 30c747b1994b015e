#pragma once

#include "engine/core/Time.h"
#include "toolkit/fsm/StateBase.h"

namespace toolkit {

// A small state machine over states the owner keeps (StateType derives from
// StateBase<StateType>). Durations are measured in game time, so they freeze
// while the game clock is stopped.
template <typename StateType>
class FiniteStateMachine {
public:
    StateType* CurrentState() const { return currentState_; }
    // Writing the current state directly skips the enter and leave callbacks
    // and keeps the start time.
    void SetCurrentState(StateType* state) { currentState_ = state; }

    // Leaves the current state, restarts the timer and enters `state`; entering
    // the current state again leaves and re-enters it. A null state is ignored.
    void SetState(StateType* state) {
        if (!state) return;
        if (currentState_) currentState_->Leave();
        currentStateStartTime_ = engine::Time::GameTimeExact();
        // Switch before entering, so that an enter callback choosing another
        // state wins.
        currentState_ = state;
        state->Enter();
    }

    // Once per frame, by the owner.
    void Update() {
        if (!currentState_) return;
        currentState_->Update();
        // The update callback may have switched states: look again.
        StateType* state = currentState_;
        if (!state->NextState()) return;
        // A next state of some other state class reads as none and is ignored.
        if (GetCurrentStateDuration() >= state->MaxDuration())
            SetState(dynamic_cast<StateType*>(state->NextState()));
    }

    // Game seconds since the current state was entered.
    float GetCurrentStateDuration() const {
        return static_cast<float>(engine::Time::GameTimeExact() - currentStateStartTime_);
    }
    float CurrentStateStartTime() const { return static_cast<float>(currentStateStartTime_); }

private:
    StateType* currentState_ = nullptr;
    double currentStateStartTime_ = 0.0;
};

}  // namespace toolkit

#pragma once

#include <functional>
#include <string>
#include <utility>

#include "toolkit/fsm/StateBase.h"

namespace game {

class IInputsListener;

// One state of the run. Besides the usual callbacks it may name who receives
// the steering finger while it is current (nobody when unset).
class GameStateType : public toolkit::StateBase<GameStateType> {
public:
    GameStateType() = default;
    explicit GameStateType(std::string stateName) : name(std::move(stateName)) {}

    std::function<IInputsListener*()> getInputsListenerFunc;

    // "GS_WARMUP", "GS_STARTED", ...: for logs and automation.
    const std::string& Name() const { return name; }

private:
    std::string name;
};

}  // namespace game

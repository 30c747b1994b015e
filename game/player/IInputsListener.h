#pragma once

#include <glm/vec3.hpp>

namespace game {

// Receives the steering finger from InputController. Screen positions are in
// pixels (origin bottom-left), z = 0.
class IInputsListener {
public:
    virtual ~IInputsListener() = default;
    virtual void InputDown(glm::vec3 screenPosition) = 0;
    virtual void InputMove(glm::vec3 screenPosition) = 0;
    virtual void InputUp() = 0;
    virtual void InputCancel() = 0;
};

}  // namespace game

#pragma once

#include <glm/glm.hpp>

namespace engine {

// One press of a finger or the mouse, as the interface sees it.
struct PointerEventData {
    int pointerId = -1;              // the touch's finger id; -1 for the mouse
    glm::vec2 position{0.0f};        // screen pixels, now
    glm::vec2 pressPosition{0.0f};   // where the press began
};

// Implemented by components that react to presses on their object (or on
// graphics below it that have no handler of their own). The event system
// sends down when a press starts on them, up to the same handler when it ends
// wherever it ends, and click when it also ends on them.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) {}
    virtual void OnPointerUp(const PointerEventData& data) {}
    virtual void OnPointerClick(const PointerEventData& data) {}
};

}  // namespace engine

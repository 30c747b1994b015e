#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/ResetOnCopy.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {

class Graphic;

// A pressable element. onClick carries both the designer's wiring and code
// listeners (AddListener). A tap clicks only when the press and the release
// both land on this button and it is interactable (its own flag and every
// canvas group above).
//
// Feedback, from data: while pressed the button's node is scaled by
// pressedScale (1 turns it off) and goes back to its size at the release, a
// cancel or a deactivation; while it cannot be pressed its target graphic (or
// the graphic on its own node) is drawn multiplied by disabledTint.
// The press scale owns the node's scale for the length of a press: put
// designer motion (UiMotion scale curves) on a parent or a child, not on the
// button's own node.
// Data: {"type": "Button", "pressedScale": 0.95, "disabledTint": [0.6, 0.6, 0.6, 1],
//        "targetGraphic": "#Background:Image", "onClick": [...]}
class Button : public Component, public IPointerHandler {
public:
    bool interactable = true;
    float pressedScale = 0.95f;
    glm::vec4 disabledTint{0.6f, 0.6f, 0.6f, 1.0f};
    Ref<Graphic> targetGraphic;  // none: the graphic on the button's own node
    Event onClick;

    void Visit(FieldVisitor& v) override;

    bool IsInteractable() const;
    // A tap from code (tests, the bot, automation): clicks when the button is
    // active, enabled and interactable; returns whether it did.
    bool Click();
    bool IsPressed() const { return press_->pressed; }
    Graphic* TargetGraphic() const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnDisable() override;
    // Greys or clears the target graphic: interactability can change from
    // anywhere (a canvas group above), so it is read every frame.
    void OnLateUpdate() override;

private:
    struct Press {
        bool pressed = false;
        bool scaled = false;
        glm::vec3 restScale{1.0f};
    };
    void Release();

    ResetOnCopy<Press> press_;
};

}  // namespace engine

/*
 * Times a press with one timestamp: pointer down stores the game time, OnUpdate compares its age
 * with holdDuration, and release, disabling or firing restores the negative idle mark.
 */
#include "toolkit/ui/UIHoldButton.h"

#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"

namespace toolkit {

void UIHoldButton::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "holdDuration", holdDuration);
    engine::Field(v, "onHold", onHold);
}

void UIHoldButton::OnPointerDown(const engine::PointerEventData&) { holdTime = engine::Time::GameTime(); }

void UIHoldButton::OnPointerUp(const engine::PointerEventData&) { holdTime = -1.0f; }

void UIHoldButton::OnDisable() { holdTime = -1.0f; }

void UIHoldButton::OnUpdate() {
    if (holdTime < 0.0f || engine::Time::GameTime() - holdTime <= holdDuration) return;
    // Cleared before Invoke, so the next frame cannot raise the same press again.
    holdTime = -1.0f;
    onHold.Invoke();
}

}  // namespace toolkit

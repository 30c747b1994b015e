/*
 * Runs a button's press feedback, clicks and tint. A pointer press records and shrinks the node's
 * scale, and Release undoes it on release, on disabling or before a new press. Clicks from the
 * pointer and from code share the checks in Click.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Visit(FieldVisitor& v) {
    Field(v, "interactable", interactable);
    Field(v, "pressedScale", pressedScale);
    Field(v, "disabledTint", disabledTint);
    Field(v, "targetGraphic", targetGraphic);
    Field(v, "onClick", onClick);
}

bool Button::IsInteractable() const { return interactable && HasOwner() && CanvasGroup::AllowsInteraction(Owner()); }

bool Button::Click() {
    if (!IsActiveAndEnabled() || IsDestroying() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return HasOwner() ? Owner().GetComponent<Graphic>() : nullptr;
}

void Button::OnPointerDown(const PointerEventData&) {
    // Without this a second press would take the shrunken scale as the rest scale: at 0.95 a node
    // of scale 1 would shrink to 0.9025 and return only to 0.95.
    Release();
    if (!IsInteractable()) return;
    Press& press = *press_;
    press.pressed = true;
    if (pressedScale != 1.0f) {
        Transform& t = GetTransform();
        press.restScale = t.LocalScale();
        press.scaled = true;
        t.SetLocalScale(press.restScale * pressedScale);
    }
}

void Button::OnPointerUp(const PointerEventData&) { Release(); }
void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Release() {
    Press& press = *press_;
    if (press.scaled) GetTransform().SetLocalScale(press.restScale);
    // Clearing the record makes a repeated Release harmless.
    press = Press{};
}

void Button::OnDisable() { Release(); }

void Button::OnLateUpdate() {
    if (Graphic* g = TargetGraphic()) g->SetStateTint(IsInteractable() ? glm::vec4(1.0f) : disabledTint);
}

}  // namespace engine

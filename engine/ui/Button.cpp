#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Button::Visit(FieldVisitor& v) {
    Field(v, "interactable", interactable);
    Field(v, "onClick", onClick);
}

bool Button::IsInteractable() const { return interactable && HasOwner() && CanvasGroup::AllowsInteraction(Owner()); }

bool Button::Click() {
    if (!IsActiveAndEnabled() || IsDestroying() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerDown(const PointerEventData&) { *pressed_ = IsInteractable(); }
void Button::OnPointerUp(const PointerEventData&) { *pressed_ = false; }
void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::OnDisable() { *pressed_ = false; }

}  // namespace engine

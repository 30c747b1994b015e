/*
 * Keeps an on/off state and pushes it to a graphic and to listeners. A click runs through Click to
 * SetIsOnWithNotify, which lets SetIsOn store and show the value before onValueChanged is raised,
 * so listeners already find the new isOn.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::Visit(FieldVisitor& v) {
    Field(v, "isOn", isOn);
    Field(v, "interactable", interactable);
    Field(v, "graphic", graphic);
}

void Toggle::OnEnable() { ShowState(); }

void Toggle::ShowState() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
    onStateShown.Invoke(isOn);
}

void Toggle::SetIsOn(bool value) {
    isOn = value;
    ShowState();
}

void Toggle::SetIsOnWithNotify(bool value) {
    // Setting the current value again stops before ShowState, so onStateShown stays silent too.
    if (isOn == value) return;
    SetIsOn(value);
    onValueChanged.Invoke(value);
}

bool Toggle::IsInteractable() const { return interactable && HasOwner() && CanvasGroup::AllowsInteraction(Owner()); }

bool Toggle::Click() {
    if (!IsActiveAndEnabled() || IsDestroying() || !IsInteractable()) return false;
    SetIsOnWithNotify(!isOn);
    return true;
}

void Toggle::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace engine

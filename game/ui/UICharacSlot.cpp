/*
 * Drives a slot's looks during a draw with an animator bool, which GachaHighlighted reads back
 * instead of a field, and a separate object for the win; ResetLooks turns both off.
 */
#include "game/ui/UICharacSlot.h"

#include "engine/anim/Animator.h"
#include "engine/serial/FieldVisitor.h"

namespace game {

void UICharacSlot::Visit(engine::FieldVisitor& v) {
    UISkinSlot::Visit(v);
    engine::Field(v, "gachaResultFx", gachaResultFx);
}

void UICharacSlot::SetGachaHighlight(bool highlight) { SetBool(animator.Get(), kGachaOn, highlight); }

bool UICharacSlot::GachaHighlighted() const { return animator && animator->GetBool(kGachaOn); }

void UICharacSlot::SetAsGachaResult() {
    SetGachaHighlight(true);
    SetShown(gachaResultFx.Get(), true);
}

void UICharacSlot::ResetLooks() {
    SetGachaHighlight(false);
    SetShown(gachaResultFx.Get(), false);
}

}  // namespace game

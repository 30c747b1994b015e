/*
 * Drives one mark of the section bar: its level number and the two animator flags that set its
 * look.
 */
#include "game/ui/UISection.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/localization/TextWrapper.h"

namespace game {

void UISection::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "anim", anim);
    engine::Field(v, "levelTxt", levelTxt);
    engine::Field(v, "levelCont", levelCont);
}

void UISection::SetLevel(std::int64_t level) {
    // The container is switched on here and not off again, so a mark given a number keeps showing
    // it.
    if (engine::SceneObject* cont = levelCont.Get()) cont->SetActive(true);
    if (toolkit::TextWrapper* text = levelTxt.Get()) text->SetText(std::to_string(level));
}

void UISection::Refresh(bool current, bool complete) {
    engine::Animator* a = anim.Get();
    if (!a) return;
    // The flags are independent: a current section that is already finished has both set.
    a->SetBool("Current", current);
    a->SetBool("Complete", complete);
}

}  // namespace game

/*
 * Passes a trigger name to the referenced animator and ignores the request when that reference is
 * empty.
 */
#include "toolkit/fx/FXCamAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/serial/FieldVisitor.h"

namespace toolkit {

void FXCamAnimator::Visit(engine::FieldVisitor& v) { engine::Field(v, "animator", animator); }

void FXCamAnimator::Trigger(const std::string& trigger) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(trigger);
}

}  // namespace toolkit

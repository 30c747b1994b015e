#include "game/track/EndAnimBool.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"

namespace game {

EndAnimBool::EndAnimBool(const EndAnimBool& other)
    : engine::Component(other), animator(other.animator), state(other.state), listAnim(other.listAnim) {}

void EndAnimBool::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "animator", animator);
    engine::Field(v, "state", state);
    engine::Field(v, "listAnim", listAnim);
}

void EndAnimBool::OnCreate() {
    engine::Animator* target = animator ? animator.Get() : Owner().GetComponent<engine::Animator>();
    if (!target) return;
    listened_ = target;
    target->onStateExit.Add(this, [this](const std::string& exited) { OnStateExit(exited); });
}

void EndAnimBool::OnDestroy() {
    if (engine::Animator* target = listened_.Get()) target->onStateExit.RemoveAll(this);
}

void EndAnimBool::OnStateExit(const std::string& exited) {
    if (exited != state) return;
    if (engine::Animator* target = listened_.Get())
        for (const std::string& flag : listAnim) target->SetBool(flag, false);
}

}  // namespace game

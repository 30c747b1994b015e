/*
 * Listens for an animator leaving one named state and then sets the listed flags to false.
 * CheckTemplate vets the names against the controller, OnCreate subscribes, and OnDestroy
 * unsubscribes through the reference kept in listened_.
 */
#include "game/track/EndAnimBool.h"

#include "engine/anim/Animator.h"
#include "engine/serial/Asset.h"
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

engine::Animator* EndAnimBool::Target() const {
    return animator ? animator.Get() : Owner().GetComponent<engine::Animator>();
}

void EndAnimBool::CheckTemplate(engine::AssetProblems& problems) const {
    const engine::Animator* target = Target();
    // Null when the animator, its controller asset or the controller itself is absent; the name
    // checks below need a graph, so that case is reported alone.
    const engine::AnimatorController* graph =
        target && target->ControllerAsset() ? target->ControllerAsset()->Controller().get() : nullptr;
    if (!graph) {
        problems.Fail(animator ? "animator" : "state", "expected an animator with a controller on this node or named");
        return;
    }
    if (graph->FindState(state) < 0)
        problems.Fail("state", "the animator's controller has no state '" + state + "'");
    for (std::size_t i = 0; i < listAnim.size(); ++i)
        if (!graph->FindParameter(listAnim[i], engine::AnimatorParameterType::Bool))
            problems.Fail("listAnim[" + std::to_string(i) + "]", "the animator's controller has no flag '" + listAnim[i] + "'");
}

void EndAnimBool::OnCreate() {
    engine::Animator* target = Target();
    if (!target) return;
    // Remembered apart from the animator field, so OnDestroy unsubscribes from the same animator
    // even if that field has changed since.
    listened_ = target;
    target->onStateExit.Add(this, [this](const std::string& exited) { OnStateExit(exited); });
}

void EndAnimBool::OnDestroy() {
    if (engine::Animator* target = listened_.Get()) target->onStateExit.RemoveAll(this);
}

void EndAnimBool::OnStateExit(const std::string& exited) {
    // Exits of other states arrive here too and must leave the flags alone.
    if (exited != state) return;
    if (engine::Animator* target = listened_.Get())
        for (const std::string& flag : listAnim) target->SetBool(flag, false);
}

}  // namespace game

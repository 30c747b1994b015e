/*
 * Shows a marker at a checkpoint when the run feature is on and tells its Animator when the
 * checkpoint is passed. OnStart makes the copy and stores the Animator that PassCheckpoint uses
 * later.
 */
#include "game/run/Checkpoints.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/serial/FieldVisitor.h"
#include "game/run/CoreDef.h"
#include "game/run/RunFeatures.h"
#include "toolkit/ab/ABFeatures.h"

namespace game {

// The pass pose is not copied, so a copy starts with hasPassPose false.
Checkpoints::Checkpoints(const Checkpoints& other) : CoreBehaviour(other), isPass(other.isPass), anim(other.anim) {}

void Checkpoints::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "isPass", isPass);
    engine::Field(v, "anim", anim);
}

void Checkpoints::OnStart() {
    if (IsRunFeatureActive(toolkit::ABFeatures::Checkpoints)) InstantiatePrefab();
}

void Checkpoints::InstantiatePrefab() {
    CoreDef* def = GetCoreDef();
    engine::SceneObject* marker = def && def->progression ? def->progression->Checkpoints.Get() : nullptr;
    if (!marker) return;
    engine::SceneObject* copy = GetScene().Instantiate(*marker, &GetTransform());
    if (copy) anim = copy->GetComponentInChildren<engine::Animator>(engine::Search{true, true});
}

void Checkpoints::PassCheckpoint() {
    isPass = true;
    // Without an Animator the pass is still recorded in isPass.
    if (anim) anim->SetBool("Pass", true);
}

}  // namespace game

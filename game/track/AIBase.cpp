/*
 * Runs a track figure from creation through its one reaction to a possible revive. Creation
 * records the visual's rotation and joins the platform; while active, each update turns the visual
 * as the platform dictates. PlayerIsCatch ends that phase, stops the platform and settles the
 * money. OnRevive starts it again, and isActive_ is the switch between the two.
 */
#include "game/track/AIBase.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/FieldVisitor.h"
#include "game/player/RichManagePlayer.h"
#include "game/run/CoreController.h"
#include "game/run/CoreDef.h"
#include "game/run/RunFeatures.h"
#include "game/track/MovingPlatforme.h"
#include "toolkit/ab/ABFeatures.h"

namespace game {

// Listener id, core reference and rotations stay at their defaults, since OnCreate fills them for
// each figure. A copied id could let one figure remove another's listener.
AIBase::AIBase(const AIBase& other)
    : CoreBehaviour(other),
      isPhotographer(other.isPhotographer),
      TimeWaitBeforeMove(other.TimeWaitBeforeMove),
      anim(other.anim),
      visual(other.visual),
      movingPlatforme(other.movingPlatforme),
      soundFX(other.soundFX) {}

void AIBase::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "isPhotographer", isPhotographer);
    engine::Field(v, "TimeWaitBeforeMove", TimeWaitBeforeMove);
    engine::Field(v, "anim", anim);
    engine::Field(v, "visual", visual);
    engine::Field(v, "MovingPlatforme", movingPlatforme);
    engine::Field(v, "soundFX", soundFX);
}

bool AIBase::RidesPlatform() const {
    const MovingPlatforme* p = movingPlatforme.Get();
    return p && (p->Slides() || p->Rotates());
}

void AIBase::SetSpeed(float value) {
    if (engine::Animator* a = anim.Get()) a->SetFloat("Speed", value);
}

void AIBase::OnCreate() {
    if (CoreController* core = Owner().GetComponentInParent<CoreController>()) {
        coreController_ = core;
        reviveListener_ = core->onRevive.AddListener(this, [this] { OnRevive(); });
    }
    if (engine::SceneObject* v = visual.Get()) startRot_ = v->GetTransform().LocalEulerAngles();
    // Half a turn about the vertical axis, with x and z flattened to zero: a start of (10, 90, 0)
    // gives (0, 270, 0).
    inverseStartRot_ = glm::vec3(0.0f, startRot_.y + 180.0f, 0.0f);
    // A platform that neither slides nor rotates carries nobody.
    if (RidesPlatform()) movingPlatforme->AttachAI(*this);
}

void AIBase::OnStart() {
    if (RidesPlatform()) SetSpeed(1.0f);
    isActive_ = true;
}

void AIBase::OnDestroy() {
    // The reference is empty if no controller was found above the figure at creation; then there
    // is nothing to remove.
    if (CoreController* core = coreController_.Get()) core->onRevive.RemoveListener(reviveListener_);
}

void AIBase::OnUpdate() {
    if (!isActive_ || !RidesPlatform()) return;
    const MovingPlatforme& platform = *movingPlatforme;
    engine::SceneObject* v = visual.Get();
    if (!v) return;
    if (platform.Slides()) SetDirLookAt(platform.CurLookDir());
    // Comes after the slide direction, so on a platform that does both, this rotation wins.
    if (platform.Rotates()) v->GetTransform().SetLocalEulerAngles(platform.NeedInverseRot() ? inverseStartRot_ : startRot_);
}

void AIBase::SetDirLookAt(const glm::vec3& dir) {
    engine::SceneObject* v = visual.Get();
    // A zero direction has no heading, and normalizing it would divide by zero; the figure keeps
    // its facing.
    if (!v || glm::dot(dir, dir) <= 0.0f) return;
    v->GetTransform().SetForward(glm::normalize(dir));
}

void AIBase::StopAI() { SetSpeed(0.0f); }

bool AIBase::PlayerIsCatch(RichManagePlayer& richManagePlayer, engine::Rigidbody* body) {
    // One reaction, whatever the verdict.
    isActive_ = false;
    SetSpeed(0.0f);

    if (engine::SceneObject* v = visual.Get(); v && body) {
        // One unit behind the character: the figure turns after it.
        v->GetTransform().LookAt(body->Position() - body->GetTransform().Forward());
    }
    // Done before the verdict, so a refusal halts the platform as well.
    if (MovingPlatforme* platform = movingPlatforme.Get()) {
        platform->ActivatePlateforme(false);
        platform->StopAllAI();
    }

    const CoreDef* def = GetCoreDef();
    // Without a core definition the default tuning values apply.
    const AI tuning = def ? def->ai : AI{};
    const int rich = richManagePlayer.RichPoor();
    const int least = isPhotographer ? tuning.minRichLevelToPhotograph : tuning.minRichLevelToPickpocket;
    // A level equal to the minimum is enough: with a minimum of 2, level 2 is caught and level 1
    // refused.
    if (rich < least) {
        if (engine::Animator* a = anim.Get()) a->SetTrigger("Nope");
        return false;
    }

    soundFX.Play(&GetTransform());
    richManagePlayer.LooseOrWinMoneyWithFx(isPhotographer ? tuning.valueToWin : tuning.valueToSteal, false);
    if (engine::Animator* a = anim.Get()) a->SetTrigger("Catch");
    return true;
}

void AIBase::OnRevive() {
    // Without this feature the figure stays inactive after its reaction, even when the run is
    // revived.
    if (!IsRunFeatureActive(toolkit::ABFeatures::Checkpoints)) return;
    isActive_ = true;
    if (RidesPlatform()) {
        // The reaction left the walking speed at zero, so it must be set again here.
        SetSpeed(1.0f);
        movingPlatforme->ResetMovingPlatform();
        movingPlatforme->ActivatePlateforme(true);  // waits for its trigger again if it has one
    }
}

}  // namespace game

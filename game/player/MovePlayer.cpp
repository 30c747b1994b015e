/*
 * Advances the character once per fixed step and feeds the measured speed to the animator. Player
 * calls Setup first, which loads the tuning values and subscribes to turn zones, and later Go,
 * which gives a forward speed and turns steering on. From then on OnFixedStep measures the last
 * motion, honours a pause, moves toMove sideways and in height, lets a turn section set the root's
 * yaw, and last pushes the root forward. OnTurn, EndTurn and RestoreTrackAxis share the turn and
 * axis flags; WaitBeforeMove and the step share one countdown.
 */
#include "game/player/MovePlayer.h"

#include "game/track/WinZone.h"
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/SmoothDamp.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "game/player/Player.h"
#include "game/player/SwerveXInputHandler.h"
#include "game/player/SwerveXSmoothMover.h"
#include "game/player/TurnZoneHandler.h"
#include "game/player/WinHandler.h"
#include "game/run/CoreDef.h"
#include "game/run/RunFeatures.h"
#include "game/run/Section.h"
#include "toolkit/ab/ABFeatures.h"

namespace game {

Player* MovePlayer::GetPlayer() const { return player_.Get(); }

// Copies the designer fields and nothing else: the player, the countdown, the turn and the speeds
// start from their defaults, so a copy needs its own Setup before it can move.
MovePlayer::MovePlayer(const MovePlayer& other)
    : CoreBehaviour(other),
      body(other.body),
      swerveInput(other.swerveInput),
      swerveSmoothMove(other.swerveSmoothMove),
      toMove(other.toMove),
      umbrella(other.umbrella),
      turnZoneHandler(other.turnZoneHandler),
      visualRotation(other.visualRotation) {}

void MovePlayer::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "body", body);
    engine::Field(v, "swerveInput", swerveInput);
    engine::Field(v, "swerveSmoothMove", swerveSmoothMove);
    engine::Field(v, "toMove", toMove);
    engine::Field(v, "umbrella", umbrella);
    engine::Field(v, "turnZoneHandler", turnZoneHandler);
    engine::Field(v, "visualRotation", visualRotation);
}

// Must run after the player has found its animator, since ActiveUmbrella below already writes a
// flag through it. Without a CoreDef the movers keep their own settings and the height values keep
// their defaults.
void MovePlayer::Setup(Player& p) {
    layerGround_ = engine::LayerMask::FromNames({"Ground"});
    player_ = &p;

    // The umbrella is held in the right hand of the skeleton, wherever the
    // template put it.
    if (umbrella) {
        engine::Transform& u = umbrella->GetTransform();
        if (engine::Transform* hand = GetTransform().FindDeep("mixamorig:RightHand")) {
            // The local pose is read before the parent changes and written back after, so the
            // offset set in the template now counts from the hand.
            const glm::vec3 localPos = u.LocalPosition();
            const glm::quat localRot = u.LocalRotation();
            u.SetParent(hand, false);
            u.SetLocalPositionAndRotation(localPos, localRot);
        } else {
            engine::Log::Warning("MovePlayer: no \"mixamorig:RightHand\" below the character; the umbrella stays put",
                                 this);
        }
    }
    ActiveUmbrella(false);

    if (CoreDef* def = GetCoreDef()) {
        if (swerveInput) swerveInput->trackWidth = def->levelWidth;
        if (swerveSmoothMove) {
            swerveSmoothMove->maxSpeed = def->player.lateralMaxSpeed;
            swerveSmoothMove->smoothTime = def->player.lateralSmoothTime;
        }
        maxSpeedY_ = def->player.heightMaxSpeed;
        smoothTimeY_ = def->player.heightSmoothTime;
    }

    desiredRotVisual_ = visualRotation ? visualRotation->GetTransform().LocalEulerAngles().y : 0.0f;
    lastPosY_ = 0;
    if (toMove) oldPosition_ = toMove->GetTransform().Position();

    if (turnZoneHandler) turnZoneHandler->onTurn.Add(this, [this](Section& s) { OnTurn(s); });
}

void MovePlayer::OnDestroy() {
    if (turnZoneHandler) turnZoneHandler->onTurn.RemoveAll(this);
}

void MovePlayer::Go() {
    if (CoreDef* def = GetCoreDef()) curSpeed_ = def->player.RunningSpeed;
    if (swerveInput) swerveInput->ActiveControl(true);
}

void MovePlayer::ChangeSpeedRatio(float richPoorValue) {
    CoreDef* def = GetCoreDef();
    if (def && def->player.slowSpeedWhenPoor) speedRatio_ = 1.0f + richPoorValue;
}

void MovePlayer::WaitBeforeMove(float time) {
    if (time <= 0.0f) {
        // Nothing to wait for: the steering stays on (and a wait in progress ends).
        if (needWaitToMove_ > 0.0f) {
            needWaitToMove_ = 0.0f;
            if (swerveInput) swerveInput->ActiveControl(true);
        }
        return;
    }
    // A new wait replaces a running one instead of adding to it: 2 seconds asked with 1.5 left
    // makes 2, not 3.5.
    needWaitToMove_ = time;
    if (swerveInput) swerveInput->ActiveControl(false);
}

void MovePlayer::Revive() {
    desiredRotVisual_ = 0;
    lastPosY_ = 0;
    if (toMove) {
        toMove->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        // Player::Revive has placed the root before this call, so the sample is taken at the new
        // place; otherwise the next speed measurement would count the jump back as running.
        oldPosition_ = toMove->GetTransform().Position();
    }
    // Stay on the centre line: the old swerve target would pull the character
    // back to where it lost.
    if (swerveInput) swerveInput->RecenterTarget();
    if (swerveSmoothMove) swerveSmoothMove->currentXSpeed = 0;
}

// Flips the axis on every call, so it has to be called once per turn; a second call would undo the
// first. OnFixedStep doesn't call it but hands this object to the section.
void MovePlayer::EndTurn() {
    isTurn_ = false;
    verti_ = !verti_;
}

void MovePlayer::RestoreTrackAxis(bool verticalAxis) {
    verti_ = verticalAxis;
    // A turn still in progress would overwrite the yaw that Player::Revive has just given the
    // root.
    isTurn_ = false;
    curSectionTurn_.Reset();
}

void MovePlayer::ActiveUmbrella(bool active) {
    if (umbrella) umbrella->SetActive(active);
    if (Player* p = player_.Get())
        if (engine::Animator* anim = p->Anim()) anim->SetBool("Flying", active);
}

float MovePlayer::WrapAngle(float angle) {
    // fmod leaves less than a full circle: 270 becomes -90, while 540 leaves 180, which is not
    // above the limit and stays.
    float r = std::fmod(angle, 360.0f);
    if (r > 180.0f) r -= 360.0f;
    return r;
}

void MovePlayer::SetSpeed(float value) {
    speed_ = value;
    if (Player* p = player_.Get())
        if (engine::Animator* anim = p->Anim()) anim->SetFloat("Speed", value);
}

void MovePlayer::OnTurn(Section& sectionTurn) {
    curSectionTurn_ = &sectionTurn;
    isTurn_ = true;
    curStartYTurn_ = WrapAngle(sectionTurn.GetTransform().EulerAngles().y);
    // Progress is measured on the axis the road ran on: an end level with the
    // start on that axis never moves it, and the turn never ends by itself.
    if (const engine::Transform* end = sectionTurn.endLevel.Get()) {
        const glm::vec3 a = sectionTurn.GetTransform().Position();
        const glm::vec3 b = end->Position();
        if (verti_ ? a.z == b.z : a.x == b.x)
            engine::Log::Warning("Turn section '" + sectionTurn.Owner().Name() +
                                     "': its endLevel lies level with its start on the axis the road runs on; "
                                     "the turn never ends by itself",
                                 &sectionTurn);
    } else {
        engine::Log::Warning("Turn section '" + sectionTurn.Owner().Name() + "' has no endLevel: the turn never ends",
                             &sectionTurn);
    }
}

void MovePlayer::LeanVisual(float dt, bool controlTaken) {
    if (!visualRotation) return;
    CoreDef* def = GetCoreDef();
    const float maxRot = def ? def->player.maxRot : 0.0f;
    const float rotSpeed = def ? def->player.rotSpeed : 0.0f;
    float asked = 0.0f;
    // Only the sign of DeltaX counts, so a small swerve asks for the same full lean as a large
    // one; no input, or control taken away, asks for straight ahead.
    if (!controlTaken && swerveInput) {
        const float dx = swerveInput->DeltaX();
        asked = dx > 0 ? maxRot : (dx < 0 ? -maxRot : 0.0f);
    }
    desiredRotVisual_ = std::clamp(asked, -std::abs(maxRot), std::abs(maxRot));
    engine::Transform& t = visualRotation->GetTransform();
    // Covers a share of the remaining angle each step: dt 0.02 and rotSpeed 10 close a fifth of
    // it. The clamp keeps a long step from overshooting.
    const float k = engine::MathUtil::Clamp01(dt * rotSpeed);
    t.SetLocalRotation(glm::normalize(glm::slerp(t.LocalRotation(), engine::MathUtil::Euler(0.0f, desiredRotVisual_, 0.0f), k)));
}

void MovePlayer::FollowGround(glm::vec3& lat) {
    CoreDef* def = GetCoreDef();
    if (!def || !toMove) return;
    const glm::vec3 origin = toMove->GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    engine::RaycastHit hit;
    // On a miss the height, lastPosY_ and the umbrella all stay as they were.
    if (!GetScene().Physics().Raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), def->player.maxDistRaycast, layerGround_,
                                      hit))
        return;
    const float hitY = hit.point.y;
    float newY;
    // Compares with the height set last step, not with the ground found then, so a glide can last
    // several steps. With a limit of 0.5, height 3 over ground 0 glides until 0.5 or less is left,
    // then snaps; rising ground gives a negative gap and snaps at once.
    if (lastPosY_ - hitY > def->player.minDistSnapGround) {
        // The ground fell away: glide down under the umbrella.
        ActiveUmbrella(true);
        newY = engine::SmoothDamp(toMove->GetTransform().Position().y, hitY, currentYSpeed_, smoothTimeY_, maxSpeedY_,
                                  engine::Time::DeltaTime());
    } else {
        ActiveUmbrella(false);
        newY = hitY;
    }
    lat.y = newY;
    lastPosY_ = newY;
}

void MovePlayer::OnFixedStep() {
    Player* p = player_.Get();
    if (!p || !toMove) return;
    CoreDef* def = GetCoreDef();
    const float dt = engine::Time::DeltaTime();

    if (p->Win()) {
        // Stopped at the finish: only turn the visual to face the camera.
        if (visualRotation && def) {
            engine::Transform& t = visualRotation->GetTransform();
            t.SetLocalRotation(engine::MathUtil::RotateTowards(t.LocalRotation(), engine::MathUtil::Euler(0.0f, 180.0f, 0.0f),
                                                     def->player.rotateWinSpeed * dt));
        }
        return;
    }
    if (!p->Started() || p->IsDie()) {
        SetSpeed(0);
        return;
    }

    engine::Transform& lateral = toMove->GetTransform();
    const float runningSpeed = def ? def->player.RunningSpeed : 0.0f;
    const glm::vec3 current = lateral.Position();
    // Speed comes from how far toMove really went since the last sample, as a share of
    // RunningSpeed: 0.2 units in 0.02 seconds at RunningSpeed 10 gives 1. Measuring before the
    // wait check lets the animation drop to 0 while the character stands.
    SetSpeed(dt > 0 && runningSpeed != 0 ? glm::length(current - oldPosition_) / dt / runningSpeed : 0.0f);
    oldPosition_ = current;

    if (needWaitToMove_ > 0) {
        needWaitToMove_ -= dt;
        if (needWaitToMove_ <= 0 && swerveInput) swerveInput->ActiveControl(true);
        return;
    }

    engine::Transform& root = GetTransform();
    glm::vec3 pos = root.Position();
    glm::vec3 lat = lateral.LocalPosition();

    WinHandler* win = p->winHandler.Get();
    if (!(win && win->Won()) && !p->IsDie()) {
        // While WinHandler reports IsWinning without MoveActive, the character is drawn to the
        // centre line, target 0, and the lean is released.
        const bool controlTaken = win && win->IsWinning() && !win->MoveActive();
        LeanVisual(dt, controlTaken);
        const float target = controlTaken ? 0.0f : (swerveInput ? swerveInput->TargetWorldX() : 0.0f);
        if (swerveSmoothMove) swerveSmoothMove->ApplyMove(lat, target, speedRatio_);
        if (IsRunFeatureActive(toolkit::ABFeatures::Different_Path)) FollowGround(lat);
        lateral.SetLocalPosition(lat);
    }

    if (isTurn_) {
        if (Section* section = curSectionTurn_.Get()) {
            const float yaw = section->GetYRotationTurnSection(pos, curStartYTurn_, *this);
            glm::vec3 euler = engine::MathUtil::ToEuler(root.Rotation());
            euler.y = yaw;
            root.SetRotation(engine::MathUtil::Euler(euler));
        } else {
            isTurn_ = false;  // the section went away under the character
        }
    }

    // The direction is read after the turn has set the root's yaw, so this step already runs along
    // the new heading.
    pos += lateral.Forward() * curSpeed_ * speedRatio_ * dt;
    root.SetPosition(pos);
}

}  // namespace game

/*
 * Converts finger drags into a wanted local x and limits it by wall probes. InputDown anchors the
 * finger and the mover, InputMove measures from that anchor, and each physics step refreshes the
 * limits and clamps the target while control is on. The limits found by a step serve the next
 * InputMove, so both sides share l_ and r_.
 */
#include "game/player/SwerveXInputHandler.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/serial/FieldVisitor.h"

namespace game {

SwerveXInputHandler::SwerveXInputHandler(const SwerveXInputHandler& other)
    : engine::Component(other), sensibility(other.sensibility), trackWidth(other.trackWidth) {}

void SwerveXInputHandler::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "sensibility", sensibility);
    engine::Field(v, "trackWidth", trackWidth);
}

void SwerveXInputHandler::OnCreate() { wallLayer_ = engine::LayerMask::FromNames({"Wall"}); }

float SwerveXInputHandler::ScreenHeight() const {
    // A zero height is not expected from any backend; keep the scale finite.
    return static_cast<float>(std::max(1, engine::Input::ScreenHeight()));
}

float SwerveXInputHandler::LocalXOf(const glm::vec3& world) const {
    const engine::Transform* root = GetTransform().Parent();
    return root ? root->InverseTransformPoint(world).x : world.x;
}

void SwerveXInputHandler::InputDown(glm::vec3 p) {
    // Recorded even while control is off, because ActiveControl re-anchors the drag at this point.
    lastScreenPosTmp_ = p;
    if (!canMove_) return;
    downScreenPos_ = p;
    lastDownScreenPos_ = p;
    xWorldPosOnDown_ = GetTransform().LocalPosition().x;
    deltaX_ = 0;
}

void SwerveXInputHandler::InputMove(glm::vec3 p) {
    lastScreenPosTmp_ = p;
    if (!canMove_) return;
    deltaX_ = p.x - lastDownScreenPos_.x;
    // With sensibility 20 and a screen 1000 high, a drag of 100 from local x 0 asks for 2.
    const float wanted = xWorldPosOnDown_ + (p.x - downScreenPos_.x) * sensibility / ScreenHeight();
    // The bounds are sorted because an obstacle can push l_ past r_, and clamp needs them in
    // order. With a limit of 2.5, asking for 4 lowers the anchor by 1.5.
    const float clamped = std::clamp(wanted, std::min(l_, r_), std::max(l_, r_));
    // Travel pushed past a wall is dropped, so dragging back leaves it at once.
    if (clamped != wanted) xWorldPosOnDown_ -= wanted - clamped;
    targetWorldX_ = wanted;  // the next physics step clamps it
    lastDownScreenPos_ = p;
}

void SwerveXInputHandler::InputUp() { deltaX_ = 0; }

void SwerveXInputHandler::InputCancel() { deltaX_ = 0; }

void SwerveXInputHandler::ActiveControl(bool active) {
    if (canMove_ == active) return;
    // Set before the two calls below, which would otherwise return early.
    canMove_ = active;
    deltaX_ = 0;
    if (active) {
        InputDown(lastScreenPosTmp_);
        InputMove(lastScreenPosTmp_);
    }
}

void SwerveXInputHandler::RecenterTarget() {
    targetWorldX_ = 0;
    xWorldPosOnDown_ = 0;
    deltaX_ = 0;
}

void SwerveXInputHandler::OnFixedStep() {
    if (canMove_) UpdateLimits();
}

void SwerveXInputHandler::UpdateLimits() {
    engine::Transform& t = GetTransform();
    engine::PhysicsWorld& physics = GetScene().Physics();
    const glm::vec3 pos = t.Position();
    const glm::vec3 right = t.Right();
    const glm::vec3 forward = t.Forward();
    const engine::Transform* root = t.Parent();
    const glm::vec3 rootPos = root ? root->Position() : glm::vec3(0.0f);

    engine::RaycastHit hit;
    hitR_ = physics.Raycast(pos + 0.1f * forward, right, trackWidth, wallLayer_, hit);
    // A wall limits x to 0.3 short of the hit; with no hit the limit is half the track width from
    // the root.
    hitPosRight_ = hitR_ ? hit.point - xToAdd * right : rootPos + (trackWidth / 2.0f) * right;

    hitL_ = physics.Raycast(pos, -right, trackWidth, wallLayer_, hit);
    hitPosLeft_ = hitL_ ? hit.point + xToAdd * right : rootPos - (trackWidth / 2.0f) * right;

    hitF_ = physics.Raycast(pos, forward, 2.0f, wallLayer_, hit);
    // Takes the origin of the object hit, not the contact point, since the side is chosen by where
    // that origin stands.
    if (hitF_ && hit.Transform()) hitPosForward_ = hit.Transform()->Position();
    else hitF_ = false;

    r_ = LocalXOf(hitPosRight_);
    l_ = LocalXOf(hitPosLeft_);
    if (hitF_) {
        // An obstacle ahead closes the side its origin stands on.
        const float f = LocalXOf(hitPosForward_);
        // With the character at 0 and an origin at 1, r_ becomes 0.7, and a target of 2 is pulled
        // back to 0.7 below.
        if (f > t.LocalPosition().x) r_ = f - xToAdd;
        else l_ = f + xToAdd;
    }
    if (targetWorldX_ > r_) targetWorldX_ = r_;
    else if (targetWorldX_ < l_) targetWorldX_ = l_;
}

}  // namespace game

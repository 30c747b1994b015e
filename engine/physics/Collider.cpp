/*
 * Ties a collider's enabled state to its membership in the scene's physics world, which does the
 * actual work on joining, leaving and rebuilding.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center) {}

Collider::~Collider() {
    // Normally gone with OnDisable; this covers a collider freed some other way.
    if (inWorld_ && HasOwner()) GetScene().Physics().Leave(*this, false);
}

void Collider::Visit(FieldVisitor& v) {
    Field(v, "isTrigger", isTrigger);
    Field(v, "center", center);
}

Rigidbody* Collider::AttachedBody() const {
    if (!HasOwner()) return nullptr;
    // A joined collider asks the world for its body; one outside it has to search for it.
    if (inWorld_) return GetScene().Physics().BodyOf(*this);
    return PhysicsWorld::FindBody(*this);
}

void Collider::ApplyChanges() {
    // Outside the world there is nothing to rebuild, as joining reads the current fields.
    if (inWorld_) GetScene().Physics().Rebuild(*this);
}

void Collider::OnEnable() { GetScene().Physics().Join(*this); }

void Collider::OnDisable() { GetScene().Physics().Leave(*this, true); }

}  // namespace engine

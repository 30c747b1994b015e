#include "engine/physics/Rigidbody.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

void Rigidbody::Visit(FieldVisitor& v) { Field(v, "isKinematic", isKinematic); }

glm::vec3 Rigidbody::Position() const { return GetTransform().Position(); }
void Rigidbody::SetPosition(const glm::vec3& position) { GetTransform().SetPosition(position); }
// Without dynamics there is nothing to sweep: a move is a placement, seen by
// the world at its next sync.
void Rigidbody::MovePosition(const glm::vec3& position) { GetTransform().SetPosition(position); }

glm::quat Rigidbody::Rotation() const { return GetTransform().Rotation(); }
void Rigidbody::SetRotation(const glm::quat& rotation) { GetTransform().SetRotation(rotation); }
void Rigidbody::MoveRotation(const glm::quat& rotation) { GetTransform().SetRotation(rotation); }

void Rigidbody::OnEnable() { GetScene().Physics().BodyChanged(*this); }
void Rigidbody::OnDisable() { GetScene().Physics().BodyChanged(*this); }

}  // namespace engine

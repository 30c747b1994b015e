/*
 * Works out the object, transform and body of a hit from its collider on demand, each null when
 * the collider is null.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace engine {

SceneObject* RaycastHit::Object() const { return collider ? &collider->Owner() : nullptr; }
engine::Transform* RaycastHit::Transform() const { return collider ? &collider->GetTransform() : nullptr; }
Rigidbody* RaycastHit::Body() const { return collider ? collider->AttachedBody() : nullptr; }

}  // namespace engine

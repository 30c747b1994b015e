/*
 * Adds the radius to the fields the base collider visits, and describes the sphere by copying
 * centre and radius unchanged.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/serial/FieldVisitor.h"

namespace engine {

void SphereCollider::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    Field(v, "radius", radius);
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace engine

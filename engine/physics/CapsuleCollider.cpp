/*
 * Visits the shared collider fields, then the capsule's own, and copies them unadjusted into a
 * ColliderShape, so a height below twice the radius passes through as is.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/serial/FieldVisitor.h"

namespace engine {

void CapsuleCollider::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    Field(v, "radius", radius);
    Field(v, "height", height);
    Field(v, "direction", direction);
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

}  // namespace engine

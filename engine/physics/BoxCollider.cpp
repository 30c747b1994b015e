/*
 * Visits the shared collider fields before the box's own, and describes the box as a plain
 * ColliderShape value.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/serial/FieldVisitor.h"

namespace engine {

void BoxCollider::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    Field(v, "size", size);
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace engine

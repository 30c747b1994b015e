#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along `direction` (0 X, 1 Y, 2 Z): `height` end to
// end, caps included; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    void Visit(FieldVisitor& v) override;
    ColliderShape Shape() const override;
};

}  // namespace engine

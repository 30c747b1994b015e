#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    void Visit(FieldVisitor& v) override;
    ColliderShape Shape() const override;
};

}  // namespace engine

#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (full edge lengths) around `center`.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

    void Visit(FieldVisitor& v) override;
    ColliderShape Shape() const override;
};

}  // namespace engine

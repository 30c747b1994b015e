#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

// A volume in its scene's physics world. It joins the world when it becomes
// active and enabled and leaves when it stops being so; the world owns the
// collision objects, so a collider holds designer fields only and copies like
// any component.
//
// Triggers report enter and leave to the components of both objects when the
// other side is a volume and one of the two has a Rigidbody on its object or
// above. Solid volumes are what rays hit. The object's world scale applies to
// the shape (a sphere takes the largest axis, a capsule's radius the largest
// of the two cross axes).
class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // offset of the shape in the object's local space

    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    void Visit(FieldVisitor& v) override;

    // The enabled Rigidbody on this object or the nearest one above it, or null.
    Rigidbody* AttachedBody() const;
    bool InWorld() const { return inWorld_; }

    // Shape fields changed at run time (size, radius, isTrigger, ...) are read
    // again; until then the world keeps the shape it built when joining.
    void ApplyChanges();

    // The shape as currently described by the fields.
    virtual ColliderShape Shape() const = 0;

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    bool inWorld_ = false;  // never copied: a copy joins on its own
    friend class PhysicsWorld;
};

}  // namespace engine

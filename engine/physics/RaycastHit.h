#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// What a ray met: valid until the collider goes away.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit length, facing the ray
    float distance = 0.0f;   // from the ray's origin
    Collider* collider = nullptr;

    SceneObject* Object() const;
    engine::Transform* Transform() const;
    Rigidbody* Body() const;
};

}  // namespace engine

#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

// A body moved by code. There are no dynamics and no gravity: it marks its
// object and everything below as one moving thing, so that its volumes meet
// trigger volumes, and moving it simply places its object's transform. Only an
// enabled body counts.
class Rigidbody : public Component {
public:
    bool isKinematic = true;  // kept for designer data; every body is moved by code

    void Visit(FieldVisitor& v) override;

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    void MovePosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    void MoveRotation(const glm::quat& rotation);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

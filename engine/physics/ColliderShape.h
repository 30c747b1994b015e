#pragma once

#include <glm/glm.hpp>

namespace engine {

// What a volume looks like in its object's local space, before the object's
// world scale applies. Kept free of the collision library so that component
// headers stay light.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box: full edge lengths
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule: end to end, caps included
    int direction = 1;     // capsule axis: 0 X, 1 Y, 2 Z
};

}  // namespace engine

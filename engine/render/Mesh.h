#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Aabb.h"

namespace engine {

// Triangles on the CPU, ready for a renderer to upload: one normal and one
// texture coordinate per position, three indices per triangle. Front faces
// are counter-clockwise on screen through Camera's matrices (the GL default),
// which in our left-handed world means cross(b - a, c - a) points inwards.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    Aabb bounds;
    // A coarser stand-in that the shadow map draws in place of this mesh
    // (null: the mesh itself). A shadow is blurred over texels a few
    // centimetres wide, so a round shape needs far fewer sides there.
    std::shared_ptr<const Mesh> shadowProxy;

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    void RecalculateBounds();
};

}  // namespace engine

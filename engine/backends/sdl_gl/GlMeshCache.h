#pragma once

#include <unordered_map>
#include <vector>

#include "engine/backends/sdl_gl/GlApi.h"

namespace engine {

struct Mesh;

// Meshes on the GPU, uploaded the first time they are drawn. Each has its
// own vertex array with the per-instance attributes switched on; the
// renderer points them into its instance buffer before each draw.
class GlMeshCache {
public:
    struct Entry {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };

    // Position, normal and texture coordinate per vertex, 8 floats.
    static constexpr int kFloatsPerVertex = 8;
    static std::vector<float> Interleave(const Mesh& mesh);

    ~GlMeshCache();
    const Entry& Get(const Mesh& mesh);
    void Clear();

private:
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace engine

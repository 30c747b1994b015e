/*
 * Keeps one vertex array with its vertex and index buffers per mesh, made by Get on first request
 * and freed by Clear. The mesh's address is the key, so data changed after the upload reaches the
 * GPU only once Clear has dropped the entry. Clear and the destructor call GL and need the context
 * current.
 */
#include "engine/backends/sdl_gl/GlMeshCache.h"

#include "engine/backends/sdl_gl/GlShaders.h"
#include "engine/render/Mesh.h"

namespace engine {

std::vector<float> GlMeshCache::Interleave(const Mesh& mesh) {
    std::vector<float> out;
    out.reserve(mesh.positions.size() * kFloatsPerVertex);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        // Missing normals point up and missing texture coordinates are zero, so the layout stays
        // at 8 floats whatever the mesh provides.
        const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
        out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    return out;
}

GlMeshCache::~GlMeshCache() { Clear(); }

void GlMeshCache::Clear() {
    for (auto& [mesh, e] : entries_) {
        glDeleteVertexArrays(1, &e.vertexArray);
        glDeleteBuffers(1, &e.vertices);
        glDeleteBuffers(1, &e.indices);
    }
    entries_.clear();
}

const GlMeshCache::Entry& GlMeshCache::Get(const Mesh& mesh) {
    if (auto it = entries_.find(&mesh); it != entries_.end()) return it->second;
    Entry e;
    const std::vector<float> data = Interleave(mesh);
    glGenVertexArrays(1, &e.vertexArray);
    glBindVertexArray(e.vertexArray);
    glGenBuffers(1, &e.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, e.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kAttribNormal);
    // Byte offsets within the 32-byte vertex: normal at 12, texture coordinate at 24.
    glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    // Divisor 1 advances these once per instance. Their pointers are left unset here;
    // GlRenderer::PointInstances sets them before a draw.
    for (GLuint a = kAttribModel; a < kAttribNormalMatrix + 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glGenBuffers(1, &e.indices);
    // The vertex array records this binding, so it must be bound now and unbound before anything
    // else binds an index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    e.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glBindVertexArray(0);
    return entries_.emplace(&mesh, e).first->second;
}

}  // namespace engine

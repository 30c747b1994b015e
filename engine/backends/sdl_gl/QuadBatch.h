#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// What a run of interface or particle triangles samples.
enum class QuadMode {
    Image,     // a texture (or plain colour when it has none)
    Text,      // the glyph atlas, a distance field; `extra` is 1 for bold
    Particle,  // a texture, or a soft round spot when it has none
};

struct QuadVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    float extra = 0.0f;
};

// Consecutive triangles drawn with one call: same mode, same texture.
struct QuadRun {
    QuadMode mode = QuadMode::Image;
    std::string texture;           // a path under assets/ (Image, Particle)
    const void* atlas = nullptr;   // the font whose atlas it samples (Text)
    bool additive = false;         // blended by adding light (particles)
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Triangles built on the CPU each frame for the interface and particles, in
// drawing order. A run starts whenever the mode or texture changes.
class QuadBatch {
public:
    void Clear();
    // The texture of the triangles that follow.
    void Use(QuadMode mode, std::string_view texture = {}, const void* atlas = nullptr, bool additive = false);
    // Corners: bottom left, bottom right, top right, top left.
    void AddQuad(const glm::vec3 (&corners)[4], const glm::vec2& uvMin, const glm::vec2& uvMax, const glm::vec4& color,
                 float extra = 0.0f);
    // A fan around points[0].
    void AddFan(const std::vector<glm::vec3>& points, const std::vector<glm::vec2>& uvs, const glm::vec4& color);

    const std::vector<QuadVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    const std::vector<QuadRun>& Runs() const { return runs_; }
    bool Empty() const { return indices_.empty(); }

private:
    QuadRun& Current();

    std::vector<QuadVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<QuadRun> runs_;
    QuadRun next_;
};

}  // namespace engine

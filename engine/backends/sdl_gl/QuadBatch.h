#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// What a run of interface or particle triangles samples.
enum class QuadMode {
    Image,     // a texture (or plain colour when it has none) in a rounded box
    Text,      // the glyph atlas, a distance field
    Particle,  // a texture, or a soft round spot when it has none
    SpriteShadow,  // a texture's silhouette in the vertex colour, softened by a coarser mip level
    Flat,      // an image with square corners and no outline: the texture or colour as it is
};

// One corner of interface or particle triangles. What `shape` and `style`
// carry depends on the mode:
//   Image  shape: the point from the box's centre (xy) and the box's half size
//          (zw), local units; style: corner radius, outline width (inside the
//          edge), blur (how wide the edge fades: 0 for a sharp edge), all in
//          local units; SpriteShadow adds the softness in texture widths (w).
//   Text   style: outline width and blur in atlas pixels, 1 for bold.
// `outline` is the outline's colour.
struct QuadVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    glm::vec4 shape{0.0f};
    glm::vec4 style{0.0f};
    glm::vec4 outline{0.0f};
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
// drawing order. A run starts whenever the mode or texture changes. Cleared
// batches keep their storage, so a steady frame allocates nothing.
class QuadBatch {
public:
    void Clear();
    // The texture of the triangles that follow.
    void Use(QuadMode mode, std::string_view texture = {}, const void* atlas = nullptr, bool additive = false);
    // Corners: bottom left, bottom right, top right, top left.
    void AddQuad(const QuadVertex (&corners)[4]);
    void AddQuad(const glm::vec3 (&corners)[4], const glm::vec2& uvMin, const glm::vec2& uvMax,
                 const glm::vec4& color);
    // A fan around points[0].
    void AddFan(const QuadVertex* points, std::size_t count);

    const std::vector<QuadVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    std::span<const QuadRun> Runs() const { return {runs_.data(), runCount_}; }
    bool Empty() const { return indices_.empty(); }

private:
    QuadRun& Current();

    std::vector<QuadVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<QuadRun> runs_;  // the first runCount_ are in use; the rest keep their strings' storage
    std::size_t runCount_ = 0;
    QuadRun next_;
};

}  // namespace engine

#include "engine/backends/sdl_gl/QuadBatch.h"

namespace engine {

void QuadBatch::Clear() {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    next_ = {};
}

void QuadBatch::Use(QuadMode mode, std::string_view texture, const void* atlas, bool additive) {
    next_.mode = mode;
    next_.texture.assign(texture);
    next_.atlas = atlas;
    next_.additive = additive;
}

QuadRun& QuadBatch::Current() {
    if (runs_.empty() || runs_.back().mode != next_.mode || runs_.back().texture != next_.texture ||
        runs_.back().atlas != next_.atlas || runs_.back().additive != next_.additive) {
        QuadRun run = next_;
        run.firstIndex = static_cast<std::uint32_t>(indices_.size());
        run.indexCount = 0;
        runs_.push_back(std::move(run));
    }
    return runs_.back();
}

void QuadBatch::AddQuad(const glm::vec3 (&corners)[4], const glm::vec2& uvMin, const glm::vec2& uvMax,
                        const glm::vec4& color, float extra) {
    QuadRun& run = Current();
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({corners[0], {uvMin.x, uvMin.y}, color, extra});
    vertices_.push_back({corners[1], {uvMax.x, uvMin.y}, color, extra});
    vertices_.push_back({corners[2], {uvMax.x, uvMax.y}, color, extra});
    vertices_.push_back({corners[3], {uvMin.x, uvMax.y}, color, extra});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    run.indexCount += 6;
}

void QuadBatch::AddFan(const std::vector<glm::vec3>& points, const std::vector<glm::vec2>& uvs,
                       const glm::vec4& color) {
    if (points.size() < 3 || uvs.size() != points.size()) return;
    QuadRun& run = Current();
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (std::size_t i = 0; i < points.size(); ++i) vertices_.push_back({points[i], uvs[i], color, 0.0f});
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
        run.indexCount += 3;
    }
}

}  // namespace engine

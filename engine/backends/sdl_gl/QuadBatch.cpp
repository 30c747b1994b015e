/*
 * Collects triangles into one vertex list and one index list, cut into runs that each cover a
 * contiguous range of indices. Use only notes the wanted state in next_; the run is chosen when
 * triangles are added, so a state change with nothing drawn leaves no run behind. Call order is
 * drawing order.
 */
#include "engine/backends/sdl_gl/QuadBatch.h"

namespace engine {

void QuadBatch::Clear() {
    vertices_.clear();
    indices_.clear();
    runCount_ = 0;
    next_.mode = QuadMode::Image;
    next_.texture.clear();
    next_.atlas = nullptr;
    next_.additive = false;
}

void QuadBatch::Use(QuadMode mode, std::string_view texture, const void* atlas, bool additive) {
    next_.mode = mode;
    next_.texture.assign(texture);
    next_.atlas = atlas;
    next_.additive = additive;
}

QuadRun& QuadBatch::Current() {
    if (runCount_ > 0) {
        QuadRun& last = runs_[runCount_ - 1];
        if (last.mode == next_.mode && last.texture == next_.texture && last.atlas == next_.atlas &&
            last.additive == next_.additive)
            return last;
    }
    // Slots past runCount_ are left from earlier batches and get refilled, so runs_ grows only
    // when none is left.
    if (runCount_ == runs_.size()) runs_.emplace_back();
    QuadRun& run = runs_[runCount_++];
    run.mode = next_.mode;
    run.texture.assign(next_.texture);  // reuses the storage a run had last frame
    run.atlas = next_.atlas;
    run.additive = next_.additive;
    run.firstIndex = static_cast<std::uint32_t>(indices_.size());
    run.indexCount = 0;
    return run;
}

void QuadBatch::AddQuad(const QuadVertex (&corners)[4]) {
    QuadRun& run = Current();
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    // Two triangles share the diagonal from corner 0 to 2; with 4 vertices already stored, the
    // indices are 4, 5, 6, 4, 6, 7.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    run.indexCount += 6;
}

void QuadBatch::AddQuad(const glm::vec3 (&corners)[4], const glm::vec2& uvMin, const glm::vec2& uvMax,
                        const glm::vec4& color) {
    QuadVertex v[4];
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    for (int i = 0; i < 4; ++i) {
        v[i].position = corners[i];
        v[i].uv = uvs[i];
        v[i].color = color;
    }
    AddQuad(v);
}

void QuadBatch::AddFan(const QuadVertex* points, std::size_t count) {
    // Returning before Current keeps a degenerate fan from opening an empty run.
    if (count < 3) return;
    QuadRun& run = Current();
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), points, points + count);
    // Each step adds one triangle: 5 points give 0 1 2, 0 2 3 and 0 3 4, so 9 indices.
    for (std::uint32_t i = 1; i + 1 < count; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
        run.indexCount += 3;
    }
}

}  // namespace engine

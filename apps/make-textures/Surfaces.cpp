/*
 * Draws small repeating textures by computing a grey value for each sample point that Image::Paint
 * passes in. The drawing functions share no state: each is a formula over uv in 0..1, built from
 * wrapping noise, distances to cell borders and soft thresholds. Seamless edges depend on whole
 * numbers of cells or waves across the tile, so scale factors and noise periods have to change
 * together. AllSurfaces pairs the functions with their names for the caller to loop over.
 */
#include "Surfaces.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"

namespace app::textures {

namespace {

using glm::vec2;
using glm::vec4;

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// Eases from 0 at e0 to 1 at e1. Passing e0 above e1 gives a falling ramp, which NeonGrid uses;
// equal edges would divide by zero.
float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
vec4 Grey(float v) { return vec4(glm::vec3(Clamp01(v)), 1.0f); }

// Noise over the tile: `cells` across, wrapping at the tile's edge.
float Tiled(vec2 uv, int cells, int seed, int octaves = 4) {
    // The period equals the scale, so uv 0 and uv 1 fall on the same lattice point. Fbm doubles
    // both for each octave, which keeps the finer ones seamless too.
    return noise::Fbm(uv * static_cast<float>(cells), {cells, cells}, seed, octaves);
}

// Distance to the nearest and second-nearest of `cells` x `cells` jittered
// points, wrapping: stones and cells.
vec2 Cells(vec2 uv, int cells, int seed, int* nearestId = nullptr) {
    const vec2 p = uv * static_cast<float>(cells);
    const vec2 base = glm::floor(p);
    float d1 = 9.0f, d2 = 9.0f;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) {
            const int cx = static_cast<int>(base.x) + x, cy = static_cast<int>(base.y) + y;
            const int wx = noise::Wrap(cx, cells), wy = noise::Wrap(cy, cells);
            // The random offset uses the wrapped cell but the position uses the unwrapped one, so
            // a point across the tile's edge is the same stone at its true distance. Offsets stay
            // within 0.15 to 0.85 of a cell.
            const vec2 at = vec2(cx, cy) + 0.15f + 0.7f * vec2(noise::Random(wx, wy, seed), noise::Random(wx, wy, seed + 1));
            const float d = glm::length(p - at);
            if (d < d1) {
                d2 = d1;
                d1 = d;
                if (nearestId) *nearestId = wy * cells + wx;
            } else if (d < d2) {
                d2 = d;
            }
        }
    return {d1, d2};
}

void Sand(Image& image) {
    image.Paint(2, [](vec2 uv) {
        // Three waves across and five down are whole numbers, so the sine meets itself at the
        // edges; the noise bends the ripples by up to 4 radians.
        const float ripple = std::sin((uv.x * 3.0f + uv.y * 5.0f) * 6.2832f + Tiled(uv, 4, 3) * 4.0f) * 0.5f + 0.5f;
        const float grain = noise::Random(static_cast<int>(uv.x * 128.0f), static_cast<int>(uv.y * 128.0f), 4);
        return Grey(0.86f + ripple * 0.07f + (grain - 0.5f) * 0.05f + (Tiled(uv, 8, 5) - 0.5f) * 0.06f);
    });
}

void Snow(Image& image) {
    image.Paint(2, [](vec2 uv) {
        float v = 0.93f + (Tiled(uv, 4, 11) - 0.5f) * 0.08f + (Tiled(uv, 16, 12, 2) - 0.5f) * 0.04f;
        // About one cell in 125 becomes a pure white sparkle.
        if (noise::Random(static_cast<int>(uv.x * 128.0f), static_cast<int>(uv.y * 128.0f), 13) > 0.992f) v = 1.0f;
        return Grey(v);
    });
}

void Grass(Image& image) {
    image.Paint(2, [](vec2 uv) {
        // Short blades: fine noise stretched upward, over softer patches.
        const float blades = noise::Fbm({uv.x * 64.0f, uv.y * 16.0f}, {64, 16}, 21, 2);
        const float patches = Tiled(uv, 4, 22);
        return Grey(0.72f + blades * 0.22f + (patches - 0.5f) * 0.12f);
    });
}

void Tiles(Image& image) {
    image.Paint(2, [](vec2 uv) {
        const vec2 p = uv * 4.0f;  // 4 x 4 tiles
        const vec2 f = glm::fract(p);
        // Distance to the closest tile border: 0 on the grout, 0.5 in the middle.
        const float edge = std::min(std::min(f.x, 1.0f - f.x), std::min(f.y, 1.0f - f.y));
        const int tx = static_cast<int>(p.x) % 4, ty = static_cast<int>(p.y) % 4;
        const float tone = 0.9f + noise::Random(tx, ty, 31) * 0.07f + (Tiled(uv, 16, 32, 2) - 0.5f) * 0.03f;
        const float bevel = Smooth(0.02f, 0.07f, edge);
        return Grey(0.62f + (tone - 0.62f) * bevel);
    });
}

void Planks(Image& image) {
    image.Paint(2, [](vec2 uv) {
        const float rows = 4.0f;
        const float row = std::floor(uv.y * rows);
        const float inRow = uv.y * rows - row;
        const int r = static_cast<int>(row);
        // Each row's boards are staggered; the grain runs along them.
        const float shift = noise::Random(r, 0, 41);
        // The fmod carries a shifted board round the tile's edge: with shift 0.3, uv.x 0.9 gives
        // 0.2, then 0.4, so it lies on board 0.
        const float along = std::fmod(uv.x + shift, 1.0f) * 2.0f;  // two boards a row
        const float inBoard = along - std::floor(along);
        const int board = static_cast<int>(std::floor(along));
        const float grain = noise::Fbm({uv.x * 32.0f, uv.y * 2.0f + row * 7.0f}, {32, 0}, 42 + r, 3);
        const float tone = 0.8f + noise::Random(r, board, 43) * 0.1f + (grain - 0.5f) * 0.18f;
        const float seam = Smooth(0.0f, 0.06f, std::min(inRow, 1.0f - inRow)) *
                           Smooth(0.0f, 0.02f, std::min(inBoard, 1.0f - inBoard));
        return Grey(0.55f + (tone - 0.55f) * seam);
    });
}

void Cobbles(Image& image) {
    image.Paint(2, [](vec2 uv) {
        int id = 0;
        const vec2 d = Cells(uv, 6, 51, &id);
        // The two distances are equal on the border between stones, so a small difference marks
        // the gap.
        const float gap = Smooth(0.04f, 0.16f, d.y - d.x);
        const float dome = 1.0f - Smooth(0.0f, 0.7f, d.x) * 0.12f;
        const float tone = 0.82f + noise::Random(id, 0, 52) * 0.1f + (Tiled(uv, 12, 53, 2) - 0.5f) * 0.05f;
        return Grey(0.5f + (tone * dome - 0.5f) * gap);
    });
}

void NeonGrid(Image& image) {
    image.Paint(2, [](vec2 uv) {
        // A square grid with soft glow round its lines; the lines sit on the
        // tile's edges so repeats join them.
        const vec2 f = glm::abs(glm::fract(uv * 2.0f) - 0.5f);  // two cells across
        const float edge = 0.5f - std::max(f.x, f.y);            // 0 on a line
        // Full on the line and gone 0.025 of a cell away. Adding the glow would exceed 1 there,
        // hence the min below.
        const float core = Smooth(0.025f, 0.0f, edge);
        const float glow = std::exp(-edge / 0.05f) * 0.45f;
        return Grey(std::min(1.0f, core + glow));
    });
}

}  // namespace

const std::vector<Surface>& AllSurfaces() {
    static const std::vector<Surface> surfaces = {
        {"sand", Sand},   {"snow", Snow},       {"grass", Grass},         {"tiles", Tiles},
        {"planks", Planks}, {"cobbles", Cobbles}, {"neon_grid", NeonGrid},
    };
    return surfaces;
}

}  // namespace app::textures

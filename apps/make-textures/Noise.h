#pragma once

#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

// Value noise that wraps: a lattice of `period` cells repeats exactly, so
// panoramas meet themselves behind the view and surfaces tile.
namespace app::textures::noise {

inline std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// 0..1 for an integer cell and a seed.
inline float Random(int x, int y, int seed) {
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(x) * 73856093U ^ Hash(static_cast<std::uint32_t>(y) * 19349663U ^
                                                                                   static_cast<std::uint32_t>(seed) * 83492791U));
    return static_cast<float>(h & 0xFFFFFFU) / static_cast<float>(0xFFFFFF);
}

inline int Wrap(int i, int period) { return period > 0 ? ((i % period) + period) % period : i; }

inline float Fade(float t) { return t * t * (3.0f - 2.0f * t); }

// 0..1; p in lattice cells; a period of 0 does not wrap on that axis.
inline float Value(glm::vec2 p, glm::ivec2 period, int seed) {
    const glm::vec2 f = glm::floor(p);
    const glm::vec2 t = p - f;
    const int x0 = static_cast<int>(f.x), y0 = static_cast<int>(f.y);
    const auto r = [&](int x, int y) { return Random(Wrap(x, period.x), Wrap(y, period.y), seed); };
    const float a = r(x0, y0), b = r(x0 + 1, y0), c = r(x0, y0 + 1), d = r(x0 + 1, y0 + 1);
    const float u = Fade(t.x), v = Fade(t.y);
    return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

// Octaves of Value(), each twice as fine and half as strong; 0..1.
inline float Fbm(glm::vec2 p, glm::ivec2 period, int seed, int octaves = 4) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += Value(p, period, seed + o * 101) * weight;
        total += weight;
        p *= 2.0f;
        period *= 2;
        weight *= 0.5f;
    }
    return sum / total;
}

// One dimension, wrapping every `period` cells.
inline float Value1(float x, int period, int seed) { return Value({x, 0.5f}, {period, 0}, seed); }

}  // namespace app::textures::noise

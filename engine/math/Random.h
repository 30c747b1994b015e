#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// Seeded pseudo-random generator (xoshiro256**, seeded through splitmix64).
// The same seed gives the same sequence on every platform and standard
// library: all ranges are computed here with integer arithmetic, never with
// the standard distributions.
//
// Every draw below consumes exactly one value of the generator, degenerate
// ranges included (Next(5, 5) still advances the sequence), so a sequence
// depends only on how many draws were made, never on their bounds.
class Random {
public:
    static constexpr int kMaxNext = 2147483647;  // Next() stays below this (2^31 - 1)

    explicit Random(int seed = 0);

    // Non-negative integer in [0, 2^31 - 1).
    int Next();
    // Integer in [0, maxExclusive); 0 when maxExclusive <= 0.
    int Next(int maxExclusive);
    // Integer in [min, maxExclusive); min when maxExclusive <= min.
    int Next(int min, int maxExclusive);
    // Double in [0, 1).
    double NextDouble();
    // Float in [min, max], both ends included (min when max <= min).
    float NextFloat(float min, float max);

    // The whole state as bytes; FromState rebuilds a generator that continues
    // the same sequence. FromState refuses bytes of the wrong size and the
    // all-zero state (which would repeat 0 for ever).
    std::vector<uint8_t> SaveState() const;
    static std::optional<Random> FromState(std::span<const uint8_t> bytes);
    static constexpr size_t kStateSize = 32;

    // The engine's shared generator, for draws that need no reproducible
    // sequence of their own. Reseed it with `Random::Shared() = Random(seed)`.
    static Random& Shared();

    // The session's seed (--seed): with one set, every generator of the game
    // follows it, so one seed gives one session, the same every time.
    static void SetSessionSeed(std::optional<int> seed);
    static std::optional<int> SessionSeed();
    // A seed from the clock, different at every call in practice.
    static int ClockSeed();
    // The seed of a generator of its own, named by `stream` (the gacha, the
    // cohort draw): the clock's, or with a session seed one derived from it
    // and the stream, so that streams do not repeat each other's draws.
    static int SeedFor(std::string_view stream);

private:
    explicit Random(const std::array<uint64_t, 4>& state) : state_(state) {}
    uint64_t NextRaw();

    std::array<uint64_t, 4> state_{};
};

}  // namespace engine

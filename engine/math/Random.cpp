#include "engine/math/Random.h"

#include <atomic>
#include <chrono>

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Top 32 bits scaled onto [0, range) by multiply-and-shift: no modulo bias
// worth speaking of and no rejection loop, so one draw is one value.
uint64_t Scale32(uint64_t raw, uint64_t range) { return ((raw >> 32) * range) >> 32; }

}  // namespace

Random::Random(int seed) {
    uint64_t x = static_cast<uint64_t>(static_cast<int64_t>(seed));
    for (auto& word : state_) word = SplitMix64(x);
}

uint64_t Random::NextRaw() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int Random::Next() { return static_cast<int>(Scale32(NextRaw(), kMaxNext)); }

int Random::Next(int maxExclusive) { return Next(0, maxExclusive); }

int Random::Next(int min, int maxExclusive) {
    const uint64_t raw = NextRaw();
    if (maxExclusive <= min) return min;
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(Scale32(raw, range)));
}

double Random::NextDouble() {
    // 53 random bits: every double step in [0, 1) is reachable, 1 never is.
    return static_cast<double>(NextRaw() >> 11) * 0x1.0p-53;
}

float Random::NextFloat(float min, float max) {
    const uint64_t raw = NextRaw();
    if (!(max > min)) return min;
    const double u = static_cast<double>(raw >> 11) / static_cast<double>((1ull << 53) - 1);  // [0, 1]
    const float value = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * u);
    // Rounding to float must not step outside the range.
    return value < min ? min : (value > max ? max : value);
}

std::vector<uint8_t> Random::SaveState() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(kStateSize);
    for (uint64_t word : state_)
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    return bytes;
}

std::optional<Random> Random::FromState(std::span<const uint8_t> bytes) {
    if (bytes.size() != kStateSize) return std::nullopt;
    std::array<uint64_t, 4> state{};
    for (size_t w = 0; w < 4; ++w)
        for (int i = 0; i < 8; ++i) state[w] |= static_cast<uint64_t>(bytes[w * 8 + i]) << (8 * i);
    if ((state[0] | state[1] | state[2] | state[3]) == 0) return std::nullopt;
    return Random(state);
}

Random& Random::Shared() {
    static Random shared(0);
    return shared;
}

namespace {
std::optional<int>& SessionSeedSlot() {
    static std::optional<int> seed;
    return seed;
}
}  // namespace

void Random::SetSessionSeed(std::optional<int> seed) { SessionSeedSlot() = seed; }
std::optional<int> Random::SessionSeed() { return SessionSeedSlot(); }

int Random::ClockSeed() {
    // A count of the calls too: two generators made within one tick of a
    // coarse clock (a browser's) still get seeds of their own.
    static std::atomic<uint64_t> calls{0};
    const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t x = ticks ^ static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    x += SplitMix64(x) ^ (calls.fetch_add(1) * 0xD1B54A32D192ED03ull);
    return static_cast<int>(SplitMix64(x) & 0x7fffffff);
}

int Random::SeedFor(std::string_view stream) {
    const std::optional<int> session = SessionSeedSlot();
    if (!session) return ClockSeed();
    uint64_t x = static_cast<uint64_t>(static_cast<uint32_t>(*session));
    for (unsigned char c : stream) x = (x ^ c) * 0x100000001B3ull;  // FNV-1a over the name
    return static_cast<int>(SplitMix64(x) & 0x7fffffff);
}

}  // namespace engine

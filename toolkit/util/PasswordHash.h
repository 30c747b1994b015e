#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// A salted, slow hash for the few passwords the game checks (the debug panel's).
// PBKDF2-HMAC-SHA256 in our own small code so that every build, the web one
// included, has it without a crypto library. Only the setting text is ever
// stored: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", a 32-byte hash.
struct PasswordHash {
    static constexpr int DefaultIterations = 100000;
    // Fewer rounds make guessing cheap; more would freeze a phone on submit.
    static constexpr int MinIterations = 1000;
    static constexpr int MaxIterations = 10000000;
    static constexpr std::size_t HashSize = 32;
    // Salt drawn when MakeSetting is given none.
    static constexpr std::size_t DefaultSaltSize = 16;
    static constexpr const char* Prefix = "pbkdf2-sha256";

    using Digest = std::array<std::uint8_t, 32>;

    // The setting text for `password`. An empty salt draws DefaultSaltSize
    // random bytes (std::random_device); iterations outside
    // [MinIterations, MaxIterations] are brought to the nearest bound, so the
    // result is always well formed.
    static std::string MakeSetting(std::string_view password, std::string_view salt = {},
                                   int iterations = DefaultIterations);
    // True only when `setting` is well formed and `typed` hashes to it. The
    // hashes are compared in constant time; nothing is logged.
    static bool Matches(std::string_view setting, std::string_view typed);
    // False with `why` for a malformed setting. `why` never quotes the
    // setting, so it is safe to log.
    static bool IsWellFormed(std::string_view setting, std::string* why = nullptr);

    static Digest Sha256(std::string_view data);
    static Digest HmacSha256(std::string_view key, std::string_view data);
    // `length` bytes of derived key (any length; the setting uses HashSize).
    static std::vector<std::uint8_t> Pbkdf2Sha256(std::string_view password, std::string_view salt,
                                                  int iterations, std::size_t length);

    // Lower-case hex of `bytes`.
    static std::string ToHex(const std::uint8_t* bytes, std::size_t size);
};

}  // namespace toolkit

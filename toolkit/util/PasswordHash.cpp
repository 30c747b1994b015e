/*
 * Builds salted password settings and checks typed passwords against them, on a self-contained
 * SHA-256. Sha256State hashes bytes as they arrive, KeyedSha256 keeps two such states already fed
 * with the key, and Pbkdf2Sha256 runs that keyed hash once per round. MakeSetting writes the
 * scheme, count, salt and result into one text. Parse takes such a text apart, and both Matches
 * and IsWellFormed go through it, so a text that one finds malformed the other does too.
 */
#include "toolkit/util/PasswordHash.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>

namespace toolkit {

namespace {

using Digest = PasswordHash::Digest;

// In bytes: the unit Compress consumes, and also the length to which HMAC brings its key.
constexpr std::size_t kBlockSize = 64;

// One constant per round, fixed by the SHA-256 standard. Changing a value or the order changes the
// digests, and stored settings would stop matching.
constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must stay between 1 and 31, because shifting a 32-bit value by 32 is undefined. The callers
// here use 2 to 25.
constexpr std::uint32_t RotateRight(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// SHA-256 fed in pieces, so that HMAC can keep the state after its padded key
// and PBKDF2 need not hash the key again on every round.
class Sha256State {
public:
    // Between calls used is below 64, as a full buffer is compressed at once. Feeding 100 bytes to
    // a fresh state compresses the first 64 and leaves 36 waiting in the buffer.
    void Update(const std::uint8_t* data, std::size_t size) {
        totalBytes += size;
        while (size > 0) {
            const std::size_t take = std::min(size, kBlockSize - used);
            std::memcpy(buffer + used, data, take);
            used += take;
            data += take;
            size -= take;
            if (used == kBlockSize) {
                Compress(buffer);
                used = 0;
            }
        }
    }
    void Update(std::string_view data) { Update(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()); }

    // Pads through Update, so the state is spent afterwards and cannot take more data; Mac works
    // on copies for this reason. For "abc", the 0x80 byte brings used to 4, 52 zeros bring it to
    // 56, and the 8 length bytes complete the block. If the message leaves used at 60, the padding
    // runs over into a second block.
    Digest Finish() {
        // Taken before padding, since Update also counts the padding bytes in totalBytes.
        const std::uint64_t bitCount = totalBytes * 8;
        // A single 1 bit, zeros up to 56 bytes into a block, then the length.
        const std::uint8_t one = 0x80;
        Update(&one, 1);
        const std::uint8_t zero = 0;
        while (used != 56) Update(&zero, 1);
        std::uint8_t length[8];
        for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(bitCount >> (56 - 8 * i));
        Update(length, 8);
        Digest out{};
        for (int i = 0; i < 8; ++i) {
            out[4 * i] = static_cast<std::uint8_t>(h[i] >> 24);
            out[4 * i + 1] = static_cast<std::uint8_t>(h[i] >> 16);
            out[4 * i + 2] = static_cast<std::uint8_t>(h[i] >> 8);
            out[4 * i + 3] = static_cast<std::uint8_t>(h[i]);
        }
        return out;
    }

private:
    // Words are assembled with the highest byte first whatever the host's byte order: the padded
    // "abc" starts with 0x61626380. Additions rely on unsigned wrap-around at 32 bits.
    void Compress(const std::uint8_t* block) {
        std::uint32_t w[64];
        for (int i = 0; i < 16; ++i) {
            w[i] = (std::uint32_t(block[4 * i]) << 24) | (std::uint32_t(block[4 * i + 1]) << 16) |
                   (std::uint32_t(block[4 * i + 2]) << 8) | std::uint32_t(block[4 * i + 3]);
        }
        // Stretches the 16 message words to 64, each from four earlier ones, so the order of
        // filling matters.
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t s1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
            const std::uint32_t choose = (e & f) ^ (~e & g);
            const std::uint32_t t1 = k + s1 + choose + kRoundConstants[i] + w[i];
            const std::uint32_t s0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
            const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
            const std::uint32_t t2 = s0 + majority;
            // Shifted from the last variable to the first, so that each takes its neighbour's old
            // value before that is overwritten.
            k = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // Adding to the previous state, not replacing it, chains this block to those before it.
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
        h[5] += f;
        h[6] += g;
        h[7] += k;
    }

    // The standard's starting state. As a member initialiser it makes a newly constructed
    // Sha256State ready for use.
    std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::uint8_t buffer[kBlockSize] = {};
    std::size_t used = 0;
    std::uint64_t totalBytes = 0;
};

// HMAC with its two keyed states computed once.
class KeyedSha256 {
public:
    explicit KeyedSha256(std::string_view key) {
        std::uint8_t block[kBlockSize] = {};
        // A key of more than 64 bytes is replaced by its 32-byte digest. A shorter one is used as
        // it is, and the zeros already in block fill the rest.
        if (key.size() > kBlockSize) {
            const Digest hashed = PasswordHash::Sha256(key);
            std::memcpy(block, hashed.data(), hashed.size());
        } else {
            std::memcpy(block, key.data(), key.size());
        }
        std::uint8_t pad[kBlockSize];
        for (std::size_t i = 0; i < kBlockSize; ++i) pad[i] = block[i] ^ 0x36;
        // Each pad is exactly one block, so it is compressed here and both buffers are left empty.
        // Mac then starts from the finished state.
        inner.Update(pad, kBlockSize);
        for (std::size_t i = 0; i < kBlockSize; ++i) pad[i] = block[i] ^ 0x5c;
        outer.Update(pad, kBlockSize);
    }

    // Copies both states, so one object can serve many messages. For a 32-byte message, as in the
    // PBKDF2 rounds, this costs two compressions instead of the four needed when the key is hashed
    // again.
    Digest Mac(const std::uint8_t* data, std::size_t size) const {
        Sha256State in = inner;
        in.Update(data, size);
        const Digest innerDigest = in.Finish();
        Sha256State out = outer;
        out.Update(innerDigest.data(), innerDigest.size());
        return out.Finish();
    }

private:
    Sha256State inner;
    Sha256State outer;
};

// Every byte is looked at whatever the first difference, so the time taken
// says nothing about how much of a guess was right.
bool EqualInConstantTime(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) {
    // Differences are gathered with OR, so a bit once set cannot be cleared by later equal bytes.
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < size; ++i) difference |= static_cast<std::uint8_t>(a[i] ^ b[i]);
    return difference == 0;
}

// Takes both letter cases, although ToHex writes lower case. -1 marks a character that is not a
// hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Bytes of an even-length hex text; `why` names `what` on failure.
std::optional<std::string> FromHex(std::string_view hex, const char* what, std::string* why) {
    auto fail = [&](const std::string& reason) -> std::optional<std::string> {
        if (why) *why = std::string(what) + " " + reason;
        return std::nullopt;
    };
    if (hex.empty()) return fail("is empty");
    if (hex.size() % 2 != 0) return fail("has an odd number of hex digits");
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    // The even length checked above keeps hex[i + 1] in range. "1f" becomes 1 * 16 + 15 = 31.
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        if (high < 0 || low < 0) return fail("is not hex");
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

struct ParsedSetting {
    int iterations = 0;
    std::string salt;
    std::string hash;
};

// Messages never quote the setting: it may be read from a tester's file and
// end up in a log.
std::optional<ParsedSetting> Parse(std::string_view setting, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<ParsedSetting> {
        if (why) *why = reason;
        return std::nullopt;
    };
    std::string_view fields[4];
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = setting.find('$', start);
        // Tested before storing, so a fifth field is refused instead of being written past the end
        // of the array.
        if (count == 4) return fail("expected 4 fields separated by '$', found more");
        fields[count++] = setting.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (count != 4) return fail("expected 4 fields separated by '$' (scheme, iterations, salt, hash)");
    if (fields[0] != PasswordHash::Prefix) return fail("unknown scheme: expected pbkdf2-sha256");

    const std::string_view digits = fields[1];
    // Nine digits already exceed the largest count allowed.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return fail("the iteration count is not a whole number from 1000 to 10000000");
    }
    ParsedSetting parsed;
    // Cannot overflow: at most nine digits reach this point, and 999999999 fits in a 32-bit int.
    for (char c : digits) parsed.iterations = parsed.iterations * 10 + (c - '0');
    if (parsed.iterations < PasswordHash::MinIterations || parsed.iterations > PasswordHash::MaxIterations) {
        return fail("the iteration count is not a whole number from 1000 to 10000000");
    }

    std::optional<std::string> salt = FromHex(fields[2], "the salt", why);
    if (!salt) return std::nullopt;
    std::optional<std::string> hash = FromHex(fields[3], "the hash", why);
    if (!hash) return std::nullopt;
    // Matches reads HashSize bytes from this string, so a hash of another length must not get
    // through.
    if (hash->size() != PasswordHash::HashSize) return fail("the hash is not 64 hex digits (32 bytes)");
    parsed.salt = std::move(*salt);
    parsed.hash = std::move(*hash);
    return parsed;
}

}  // namespace

Digest PasswordHash::Sha256(std::string_view data) {
    Sha256State state;
    state.Update(data);
    return state.Finish();
}

Digest PasswordHash::HmacSha256(std::string_view key, std::string_view data) {
    return KeyedSha256(key).Mac(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
}

// Each output block is the XOR of all its rounds, and each round hashes the one before, so the
// rounds cannot be skipped or run side by side. A length of 32 needs one block; 40 needs a second,
// of which 8 bytes are kept.
std::vector<std::uint8_t> PasswordHash::Pbkdf2Sha256(std::string_view password, std::string_view salt,
                                                     int iterations, std::size_t length) {
    const KeyedSha256 mac(password);
    std::vector<std::uint8_t> out;
    out.reserve(length);
    std::vector<std::uint8_t> first(salt.begin(), salt.end());
    first.resize(salt.size() + 4);
    for (std::uint32_t blockIndex = 1; out.size() < length; ++blockIndex) {
        // The block number follows the salt, highest byte first and counting from 1, so block 1
        // appends 00 00 00 01. It keeps the blocks different from each other.
        for (int i = 0; i < 4; ++i) first[salt.size() + i] = static_cast<std::uint8_t>(blockIndex >> (24 - 8 * i));
        Digest u = mac.Mac(first.data(), first.size());
        Digest block = u;
        // Starts at 1 because the first round is already in block.
        for (int round = 1; round < iterations; ++round) {
            u = mac.Mac(u.data(), u.size());
            for (std::size_t i = 0; i < block.size(); ++i) block[i] ^= u[i];
        }
        const std::size_t take = std::min(block.size(), length - out.size());
        out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(take));
    }
    return out;
}

std::string PasswordHash::ToHex(const std::uint8_t* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0f]);
    }
    return out;
}

std::string PasswordHash::MakeSetting(std::string_view password, std::string_view salt, int iterations) {
    // Declared outside the if because salt becomes a view into it and is still read when the text
    // is built.
    std::string drawn;
    if (salt.empty()) {
        std::random_device device;
        for (std::size_t i = 0; i < DefaultSaltSize; ++i) drawn.push_back(static_cast<char>(device() & 0xff));
        salt = drawn;
    }
    iterations = std::clamp(iterations, MinIterations, MaxIterations);
    const std::vector<std::uint8_t> hash = Pbkdf2Sha256(password, salt, iterations, HashSize);
    return std::string(Prefix) + "$" + std::to_string(iterations) + "$" +
           ToHex(reinterpret_cast<const std::uint8_t*>(salt.data()), salt.size()) + "$" +
           ToHex(hash.data(), hash.size());
}

// Hashes the typed text with the salt and count from the setting itself, so settings made with
// different counts keep working. A malformed setting gives false before any hashing.
bool PasswordHash::Matches(std::string_view setting, std::string_view typed) {
    const std::optional<ParsedSetting> parsed = Parse(setting, nullptr);
    if (!parsed) return false;
    const std::vector<std::uint8_t> hash = Pbkdf2Sha256(typed, parsed->salt, parsed->iterations, HashSize);
    return EqualInConstantTime(hash.data(), reinterpret_cast<const std::uint8_t*>(parsed->hash.data()), HashSize);
}

bool PasswordHash::IsWellFormed(std::string_view setting, std::string* why) {
    return Parse(setting, why).has_value();
}

}  // namespace toolkit

/*
 * Tests the password hash from the bottom up: SHA-256, HMAC and PBKDF2 against known results, then
 * the stored setting text that is built from a PBKDF2 key. By definition each of the three
 * algorithms rests on the one before, so the earliest failing test is the best place to start
 * looking. The setting tests then take MakeSetting, IsWellFormed and Matches together: what the
 * first writes the other two must accept, and what the second refuses the third must never match.
 * The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "toolkit/util/PasswordHash.h"

namespace {

using namespace std::string_literals;
using toolkit::PasswordHash;

// Turns the 32 raw bytes into 64 lower-case hex digits, the form in which the expected values are
// written.
std::string Hex(const PasswordHash::Digest& digest) { return PasswordHash::ToHex(digest.data(), digest.size()); }

// Published vectors, plus lengths on both sides of the padding boundary
// (55 bytes still fit one block with the length, 56 and 64 need two).
TEST(PasswordHash, Sha256MatchesKnownDigests) {
    struct Case {
        std::string message;
        const char* digest;
    };
    // Padding adds one marker byte and an 8-byte length to the message. 55 + 1 + 8 = 64 fills one
    // block exactly, while the 56-byte alphabet message comes to 65 and spills into a second. The
    // million-byte message is 15625 full blocks, so like the 64-byte one it ends with a block that
    // holds padding alone.
    const Case cases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(PasswordHash::Sha256(c.message)), c.digest) << "message of " << c.message.size() << " bytes";
    }
}

// The HMAC-SHA256 cases of RFC 4231: short and long keys (a key longer than a
// block is hashed first), binary data and keys.
TEST(PasswordHash, HmacSha256MatchesRfc4231) {
    struct Case {
        const char* name;
        std::string key;
        std::string data;
        const char* mac;  // case 5 publishes only the first 16 bytes
    };
    std::string counting;
    // Gives the 25-byte key 0x01, 0x02 and so on up to 0x19.
    for (char c = 1; c <= 25; ++c) counting.push_back(c);
    // The 131-byte keys are longer than SHA-256's 64-byte block, so HMAC replaces them with their
    // 32-byte digest; the shorter keys are filled up with zeros instead.
    const Case cases[] = {
        {"1", std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"2", "Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"3", std::string(20, '\xaa'), std::string(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"4", counting, std::string(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {"5", std::string(20, '\x0c'), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b"},
        {"6", std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"7", std::string(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs to "
         "be hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const Case& c : cases) {
        const std::string expected = c.mac;
        // Cuts the result to the length of the expected text: 32 digits for case 5, and the full
        // 64 for the others, where substr changes nothing.
        EXPECT_EQ(Hex(PasswordHash::HmacSha256(c.key, c.data)).substr(0, expected.size()), expected)
            << "case " << c.name;
    }
}

// PBKDF2-HMAC-SHA256 vectors: round counts, a key longer than one digest
// (two blocks, the second cut short) and zero bytes inside password and salt.
TEST(PasswordHash, Pbkdf2Sha256MatchesKnownKeys) {
    struct Case {
        std::string password;
        std::string salt;
        int iterations;
        const char* key;
    };
    // The s suffix builds a std::string from the literal's full length, so "pass\0word"s has 9
    // bytes. Without it the conversion from const char* would stop at the zero and leave "pass".
    const Case cases[] = {
        {"password", "salt", 1, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        {"pass\0word"s, "sa\0lt"s, 4096, "89b69d0516f829893c696226650a8687"},
    };
    for (const Case& c : cases) {
        const std::string expected = c.key;
        // Two hex digits stand for one byte, so the expected text also sets the key length to ask
        // for: 64 digits give 32 bytes, the 80-digit key gives 40 (a whole block of 32 and 8 bytes
        // of the next), and the last gives 16.
        const auto key = PasswordHash::Pbkdf2Sha256(c.password, c.salt, c.iterations, expected.size() / 2);
        EXPECT_EQ(PasswordHash::ToHex(key.data(), key.size()), expected)
            << c.password.size() << "-byte password, " << c.iterations << " rounds";
    }
}

TEST(PasswordHash, SettingHoldsRoundsSaltAndHash) {
    // Four fields joined by '$': scheme, rounds, salt and hash. Salt and hash are hex, so "salt"
    // appears as 73616c74. With the salt given, the result is fixed and can be compared whole.
    EXPECT_EQ(PasswordHash::MakeSetting("open sesame", "salt", 1000),
              "pbkdf2-sha256$1000$73616c74$95cb4c3bae9455f0029d79a25b1427dcc010504b662d8b86066dc617954c9a69");
    // A count below the floor is raised to it, so the text always loads back.
    EXPECT_EQ(PasswordHash::MakeSetting("open sesame", "salt", 10).substr(0, 19), "pbkdf2-sha256$1000$");
}

TEST(PasswordHash, DrawnSaltsDifferAndStillMatch) {
    // An empty salt asks MakeSetting to draw one, so the same password and count give a different
    // text each time.
    const std::string first = PasswordHash::MakeSetting("open sesame", {}, 1000);
    const std::string second = PasswordHash::MakeSetting("open sesame", {}, 1000);
    EXPECT_NE(first, second);
    for (const std::string& setting : {first, second}) {
        std::string why;
        EXPECT_TRUE(PasswordHash::IsWellFormed(setting, &why)) << why;
        // Salt field: 16 bytes as hex.
        const std::size_t saltStart = setting.find('$', 14) + 1;
        // Index 13 holds the first '$', so a search from 14 finds the second, at 18. The salt then
        // starts at 19 and the next '$' must be at 51, which is 32 digits.
        EXPECT_EQ(setting.find('$', saltStart) - saltStart, 32u);
        EXPECT_TRUE(PasswordHash::Matches(setting, "open sesame"));
    }
}

TEST(PasswordHash, OnlyTheExactTextMatches) {
    const std::string setting = PasswordHash::MakeSetting("open sesame", "pepper", 1000);
    EXPECT_TRUE(PasswordHash::Matches(setting, "open sesame"));
    // Covers the empty text, a prefix, trailing characters, a change of case at either end and a
    // repeat: the typed text is neither trimmed nor folded before it is hashed.
    for (std::string_view typed : {"", "open", "open sesame ", "open sesame\n", "Open sesame", "open sesamE",
                                   "open sesameopen sesame"}) {
        EXPECT_FALSE(PasswordHash::Matches(setting, typed)) << '"' << typed << '"';
    }
    // Hex is read in either case; a single flipped bit of the hash is a miss.
    std::string upper = setting;
    // Starts after "pbkdf2-sha256$" because the scheme name is case-sensitive; in upper case it
    // would be refused as unknown. Digits and '$' pass through toupper unchanged.
    for (std::size_t i = 14; i < upper.size(); ++i) upper[i] = static_cast<char>(std::toupper(upper[i]));
    EXPECT_TRUE(PasswordHash::Matches(upper, "open sesame"));
    std::string tampered = setting;
    // Picks a digit that is sure to differ and is still hex, so the setting stays well formed and
    // the miss comes from comparing the hash.
    tampered.back() = tampered.back() == '0' ? '1' : '0';
    EXPECT_FALSE(PasswordHash::Matches(tampered, "open sesame"));
}

TEST(PasswordHash, MalformedSettingsAreRefusedWithAReason) {
    const std::string hash(64, 'a');
    struct Case {
        std::string setting;
        const char* reason;  // a part of `why`
    };
    // Each entry breaks one rule, some just past a limit: 999 and 10000001 lie one outside the
    // allowed rounds. "+1000" and "1e4" would be in range as numbers but are refused, as the count
    // must be plain digits. The trailing newline makes 65 characters, so the odd length is
    // reported before the bad character.
    const Case cases[] = {
        {"", "expected 4 fields"},
        {"pbkdf2-sha256$1000$73616c74", "expected 4 fields"},
        {"pbkdf2-sha256$1000$73616c74$" + hash + "$", "found more"},
        {"pbkdf2-sha1$1000$73616c74$" + hash, "unknown scheme"},
        {"PBKDF2-SHA256$1000$73616c74$" + hash, "unknown scheme"},
        {" pbkdf2-sha256$1000$73616c74$" + hash, "unknown scheme"},
        {"pbkdf2-sha256$999$73616c74$" + hash, "iteration count"},
        {"pbkdf2-sha256$10000001$73616c74$" + hash, "iteration count"},
        {"pbkdf2-sha256$9999999999$73616c74$" + hash, "iteration count"},
        {"pbkdf2-sha256$-1000$73616c74$" + hash, "iteration count"},
        {"pbkdf2-sha256$+1000$73616c74$" + hash, "iteration count"},
        {"pbkdf2-sha256$1e4$73616c74$" + hash, "iteration count"},
        {"pbkdf2-sha256$$73616c74$" + hash, "iteration count"},
        {"pbkdf2-sha256$1000$$" + hash, "the salt is empty"},
        {"pbkdf2-sha256$1000$73616c7$" + hash, "the salt has an odd number"},
        {"pbkdf2-sha256$1000$73616g74$" + hash, "the salt is not hex"},
        {"pbkdf2-sha256$1000$73616c74$" + hash.substr(2), "not 64 hex digits"},
        {"pbkdf2-sha256$1000$73616c74$" + hash + "aa", "not 64 hex digits"},
        {"pbkdf2-sha256$1000$73616c74$" + hash.substr(1), "the hash has an odd number"},
        {"pbkdf2-sha256$1000$73616c74$" + hash.substr(2) + "x1", "the hash is not hex"},
        {"pbkdf2-sha256$1000$73616c74$" + hash + "\n", "the hash has an odd number"},
        {"pbkdf2-sha256$1000$73616c74$", "the hash is empty"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(PasswordHash::IsWellFormed(c.setting, &why)) << c.setting;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.setting << " gave: " << why;
        // The reason may be logged: it never repeats the stored hash.
        EXPECT_EQ(why.find("aaaa"), std::string::npos) << why;
        // A malformed setting must count as a plain mismatch, so callers may use Matches without
        // checking the form first.
        EXPECT_FALSE(PasswordHash::Matches(c.setting, "")) << c.setting;
    }
}

}  // namespace

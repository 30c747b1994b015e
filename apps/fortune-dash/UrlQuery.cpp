/*
 * Walks a query pair by pair, decodes the key and value, and sorts the key by two fixed lists: a
 * switch gives one word, an option with a value gives two. Values are passed on unchecked, so a
 * bad number is only found when Options::Parse reads the words.
 */
#include "UrlQuery.h"

#include <algorithm>
#include <array>

namespace app {

namespace {

// A name in either list must also be known to Options::Parse, which refuses an option it does not
// know.
constexpr std::array<std::string_view, 1> kSwitches = {"autoplay"};
// --screenshot writes into the page's memory, where the browser test reads it.
constexpr std::array<std::string_view, 9> kValued = {"seed", "levels", "cohort", "size", "lang",
                                                     "ads",  "skill",  "screenshot", "after"};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%41" becomes 4 * 16 + 1 = 65, the letter A. A broken or cut-off escape such as "%zz" or "%4" is
// kept as it stands.
std::string Decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

bool IsOn(const std::string& value) { return value.empty() || value == "1" || value == "true" || value == "yes"; }

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, const std::string& key) {
    return std::find(names.begin(), names.end(), key) != names.end();
}

}  // namespace

std::vector<std::string> QueryToArguments(std::string_view query, std::vector<std::string>* ignored) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    if (const auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    std::vector<std::string> args;
    while (!query.empty()) {
        // Pairs are cut before decoding, so an escaped "%26" inside a value does not split it.
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        // Only the first = divides key from value; later ones stay in the value.
        const std::size_t eq = pair.find('=');
        std::string key = Decode(pair.substr(0, eq));
        const std::string value = eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
        std::replace(key.begin(), key.end(), '_', '-');
        if (Contains(kSwitches, key)) {
            if (IsOn(value)) args.push_back("--" + key);
        } else if (Contains(kValued, key)) {
            args.push_back("--" + key);
            args.push_back(value);
        } else if (ignored) {
            ignored->push_back(key);
        }
    }
    return args;
}

}  // namespace app

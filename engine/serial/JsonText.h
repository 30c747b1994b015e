#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Outside text (saves, preferences, driver lines, designers' files) to JSON.
// Every fault is an answer, never an escaping exception: text that is not
// JSON, a number no double holds (1e400), nesting deeper than `maxDepth`
// (a value that deep would overflow the stack of whatever walks it later).
class JsonText {
public:
    static constexpr int kMaxDepth = 128;

    // The value, or nullopt with `error` saying why (no raw bytes of the
    // text: the reason is printable ASCII).
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error, int maxDepth = kMaxDepth);

    // Printable ASCII of at most `maxBytes` bytes of `text`, for messages that
    // quote outside input; other bytes become '?', a cut ends with "...".
    static std::string Excerpt(std::string_view text, std::size_t maxBytes = 80);
};

}  // namespace engine

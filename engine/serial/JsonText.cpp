#include "engine/serial/JsonText.h"

namespace engine {

namespace {
struct TooDeep {};
}  // namespace

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string& error, int maxDepth) {
    // The library's parser keeps its own stack, so only the depth has to be
    // bounded; the callback stops the read at the first level too many.
    auto bound = [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), bound);
    } catch (const TooDeep&) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    } catch (const nlohmann::json::out_of_range& e) {
        error = "a number out of range: " + Excerpt(e.what(), 160);
    } catch (const nlohmann::json::exception& e) {
        error = "not JSON: " + Excerpt(e.what(), 160);
    }
    return std::nullopt;
}

std::string JsonText::Excerpt(std::string_view text, std::size_t maxBytes) {
    std::string out;
    const std::size_t n = std::min(text.size(), maxBytes);
    out.reserve(n + 3);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (text.size() > maxBytes) out += "...";
    return out;
}

}  // namespace engine

#include "toolkit/localization/CompositeFormat.h"

namespace toolkit {

namespace {

// Indices stay far below anything a text could need; a bound keeps the
// parse free of overflow.
constexpr int kMaxIndexDigits = 6;

// Walks `format`, handing literal runs and placeholder indices to the two
// callbacks; false as soon as the text is malformed or a callback refuses.
template <class OnLiteral, class OnIndex>
bool Parse(std::string_view format, OnLiteral&& onLiteral, OnIndex&& onIndex) {
    std::size_t i = 0;
    while (i < format.size()) {
        const std::size_t brace = format.find_first_of("{}", i);
        if (brace == std::string_view::npos) {
            onLiteral(format.substr(i));
            break;
        }
        onLiteral(format.substr(i, brace - i));
        const char c = format[brace];
        if (brace + 1 < format.size() && format[brace + 1] == c) {  // "{{" or "}}"
            onLiteral(format.substr(brace, 1));
            i = brace + 2;
            continue;
        }
        if (c == '}') return false;
        std::size_t j = brace + 1;
        int index = 0;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && j - brace <= kMaxIndexDigits) {
            index = index * 10 + (format[j] - '0');
            ++j;
        }
        if (j == brace + 1 || j >= format.size() || format[j] != '}') return false;
        if (!onIndex(index)) return false;
        i = j + 1;
    }
    return true;
}

}  // namespace

std::optional<std::vector<int>> CompositeFormat::Placeholders(std::string_view format) {
    std::vector<int> indices;
    const bool ok = Parse(
        format, [](std::string_view) {},
        [&](int index) {
            indices.push_back(index);
            return true;
        });
    if (!ok) return std::nullopt;
    return indices;
}

std::optional<std::string> CompositeFormat::Format(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size() + 16);
    const bool ok = Parse(
        format, [&](std::string_view literal) { out.append(literal); },
        [&](int index) {
            if (static_cast<std::size_t>(index) >= args.size()) return false;
            out.append(args[static_cast<std::size_t>(index)]);
            return true;
        });
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace toolkit

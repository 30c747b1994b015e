#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// Texts with numbered placeholders, "Choose {0} chests": {n} stands for the
// n-th argument, "{{" and "}}" for a brace. Anything else inside braces, or a
// lone brace, makes the text malformed.
class CompositeFormat {
public:
    // The placeholder indices in order of appearance (repeats included);
    // nullopt when the text is malformed.
    static std::optional<std::vector<int>> Placeholders(std::string_view format);
    // The text with its placeholders replaced; nullopt when it is malformed or
    // names an argument beyond `args`.
    static std::optional<std::string> Format(std::string_view format, std::span<const std::string> args);
};

}  // namespace toolkit

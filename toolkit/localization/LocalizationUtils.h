#pragma once

#include <string>
#include <string_view>

namespace toolkit {

class LocaleDef;

// Look-ups in one locale, without the manager's fallback to the default locale.
class LocalizationUtils {
public:
    static inline const std::string noLocale = "#####";  // shown when no locale is chosen
    static inline const std::string empty = "";

    // "" for an empty key, noLocale without a locale, the key framed by "#"
    // when the locale lacks it.
    static std::string Localize(const LocaleDef* locale, std::string_view key);
    // "#key#": how a text no locale holds shows on screen.
    static std::string MissingKey(std::string_view key);
};

}  // namespace toolkit

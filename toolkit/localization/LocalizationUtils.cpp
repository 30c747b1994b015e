/*
 * Turns a key into display text from a single locale, with a visible marker in place of a text
 * that can't be found.
 */
#include "toolkit/localization/LocalizationUtils.h"

#include "toolkit/localization/LocaleDef.h"

namespace toolkit {

std::string LocalizationUtils::Localize(const LocaleDef* locale, std::string_view key) {
    if (key.empty()) return empty;
    if (!locale) return noLocale;
    if (const std::string* text = locale->Find(key)) return *text;
    return MissingKey(key);
}

std::string LocalizationUtils::MissingKey(std::string_view key) {
    std::string out;
    // Two extra characters for the signs around the key: "start" reserves 7.
    out.reserve(key.size() + 2);
    out += '#';
    out += key;
    out += '#';
    return out;
}

}  // namespace toolkit

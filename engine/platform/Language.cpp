/*
 * Converts between Language values, their English names, integers and locale strings by way of one
 * constant table, in which a row's position is the enum value. Integers are range-checked before
 * they become an index or an enum value, while text is found by walking the rows. Nothing here
 * changes after start-up, so the functions can be called in any order.
 */
#include "engine/platform/Language.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

struct LanguageInfo {
    const char* name;
    const char* codes;  // ISO 639 codes separated by spaces
};

// Rows must stay in enum order, because lookups cast the index straight to Language: row 13 is
// Hebrew on both sides. Raising kLanguageCount without adding a row leaves a null name at the end.
constexpr std::array<LanguageInfo, kLanguageCount> kLanguages{{
    {"Unknown", ""},
    {"Arabic", "ar"},
    {"Bulgarian", "bg"},
    {"Catalan", "ca"},
    {"Chinese", "zh"},
    {"Czech", "cs"},
    {"Danish", "da"},
    {"Dutch", "nl"},
    {"English", "en"},
    {"Finnish", "fi"},
    {"French", "fr"},
    {"German", "de"},
    {"Greek", "el"},
    {"Hebrew", "he iw"},
    {"Hindi", "hi"},
    {"Hungarian", "hu"},
    {"Indonesian", "id in"},
    {"Italian", "it"},
    {"Japanese", "ja"},
    {"Korean", "ko"},
    {"Malay", "ms"},
    {"Norwegian", "no nb nn"},
    {"Polish", "pl"},
    {"Portuguese", "pt"},
    {"Romanian", "ro"},
    {"Russian", "ru"},
    {"Slovak", "sk"},
    {"Spanish", "es"},
    {"Swedish", "sv"},
    {"Thai", "th"},
    {"Turkish", "tr"},
    {"Ukrainian", "uk"},
    {"Vietnamese", "vi"},
}};

// Compares whole codes, so "no nb nn" matches "nb" but not "n". The last code has no space after
// it: find returns npos, substr takes the rest and the loop ends.
bool HasCode(std::string_view codes, std::string_view code) {
    while (!codes.empty()) {
        size_t space = codes.find(' ');
        if (codes.substr(0, space) == code) return true;
        if (space == std::string_view::npos) break;
        codes.remove_prefix(space + 1);
    }
    return false;
}

}  // namespace

const char* LanguageName(Language language) {
    int index = static_cast<int>(language);
    if (index < 0 || index >= kLanguageCount) return kLanguages[0].name;
    return kLanguages[static_cast<size_t>(index)].name;
}

std::optional<Language> LanguageFromName(std::string_view name) {
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (name == kLanguages[i].name) return static_cast<Language>(i);
    return std::nullopt;
}

std::optional<Language> LanguageFromInt(int value) {
    if (value < 0 || value >= kLanguageCount) return std::nullopt;
    return static_cast<Language>(value);
}

Language LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    size_t end = locale.find_first_of("_.@-");
    // Without a separator, end is npos and the whole text is kept; "pt_BR" gives "pt".
    std::string code(locale.substr(0, end));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "C" and "POSIX" stop here, by length.
    if (code.size() < 2 || code.size() > 3) return Language::Unknown;
    for (size_t i = 1; i < kLanguages.size(); ++i)
        if (HasCode(kLanguages[i].codes, code)) return static_cast<Language>(i);
    return Language::Unknown;
}

}  // namespace engine

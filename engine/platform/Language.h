#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Languages the device can report. Data files store these as integers, so the
// values are fixed: add new languages at the end only.
enum class Language : int {
    Unknown = 0,
    Arabic = 1,
    Bulgarian = 2,
    Catalan = 3,
    Chinese = 4,
    Czech = 5,
    Danish = 6,
    Dutch = 7,
    English = 8,
    Finnish = 9,
    French = 10,
    German = 11,
    Greek = 12,
    Hebrew = 13,
    Hindi = 14,
    Hungarian = 15,
    Indonesian = 16,
    Italian = 17,
    Japanese = 18,
    Korean = 19,
    Malay = 20,
    Norwegian = 21,
    Polish = 22,
    Portuguese = 23,
    Romanian = 24,
    Russian = 25,
    Slovak = 26,
    Spanish = 27,
    Swedish = 28,
    Thai = 29,
    Turkish = 30,
    Ukrainian = 31,
    Vietnamese = 32,
};

inline constexpr int kLanguageCount = 33;

// "French", "Unknown", ...
const char* LanguageName(Language language);
// The inverse of LanguageName (exact, case-sensitive); nullopt for other text.
std::optional<Language> LanguageFromName(std::string_view name);
// The language of a POSIX locale name such as "fr_FR.UTF-8", "pt_BR" or "de_DE@euro";
// Unknown for "C", "POSIX", empty text and languages not in the list.
Language LanguageFromLocale(std::string_view locale);
// A data value read back from an integer; nullopt when out of range.
std::optional<Language> LanguageFromInt(int value);

}  // namespace engine

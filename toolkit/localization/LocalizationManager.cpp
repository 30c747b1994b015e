/*
 * Picks the current locale from the shipped list and answers text look-ups from it. Creation, a
 * language number or a language code leads to a choice, which falls back to the first locale in
 * the list and then raises OnLangChanged. Look-ups read the chosen locale first and the default
 * one second, and warn once about each gap. The choice is made before the event is raised, so
 * listeners that look up texts get the new language.
 */
#include "toolkit/localization/LocalizationManager.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/localization/CompositeFormat.h"
#include "toolkit/localization/LocalizationUtils.h"

namespace toolkit {

namespace {

bool SameCodeIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so "fr" does not equal "fr_CA".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts matter because std::tolower is undefined for negative values, which a plain
        // char may hold for non-ASCII bytes.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

void LocalizationManager::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "localesList", localesList);
    engine::Field(v, "autoSetLang", autoSetLang);
    engine::Field(v, "OnLangChanged", OnLangChanged);
    engine::Field(v, "showDebug", showDebug);
}

void LocalizationManager::AwakeInstance() {
    // A forced code wins over autoSetLang. With neither, no locale is chosen here and no event is
    // raised.
    if (!forcedLanguageCode_.empty()) {
        SetLanguageCode(forcedLanguageCode_);
    } else if (autoSetLang) {
        SetLanguage(engine::Application::SystemLanguage());
    }
}

bool LocalizationManager::HasLocales() const {
    if (localesList && !localesList->locales.empty()) return true;
    engine::Log::Error("No locale defined", this);
    return false;
}

void LocalizationManager::UseDefaultLocale(std::string_view requested, engine::LogLevel level) {
    // Needs a non-empty list, which both callers check through HasLocales. The first slot may
    // still be null, hence the "none" below.
    currentLocale_ = localesList->locales.front();
    const char* defaultName = currentLocale_ ? engine::LanguageName(currentLocale_->language) : "none";
    engine::Log::Write(level,
                       "No specific locale found for language" + std::string(requested) + ". Using default : " +
                           defaultName,
                       this);
}

void LocalizationManager::SetLanguage(engine::Language lang) {
    // Cleared first so that a failed search can be told from a match further down; a leftover
    // locale would hide the fallback.
    currentLocale_.reset();
    if (!HasLocales()) return;
    if (lang == engine::Language::Unknown) lang = engine::Application::SystemLanguage();
    for (const auto& locale : localesList->locales) {
        if (locale && locale->language == lang) {
            currentLocale_ = locale;
            break;
        }
    }
    if (!currentLocale_) UseDefaultLocale(engine::LanguageName(lang), engine::LogLevel::Info);
    OnLangChanged.Invoke();
}

void LocalizationManager::SetLanguageCode(std::string_view code) {
    currentLocale_.reset();
    if (!HasLocales()) return;
    const auto& locales = localesList->locales;
    auto byCode = std::find_if(locales.begin(), locales.end(), [&](const auto& locale) {
        return locale && SameCodeIgnoringCase(locale->languageCode, code);
    });
    if (byCode == locales.end()) {
        // "fr_CA", "pt-BR": the language part still finds its locale.
        std::string posix(code);
        // The exact code has already failed here, so "pt-BR" is retried as "pt_BR" for its
        // language alone.
        std::replace(posix.begin(), posix.end(), '-', '_');
        const engine::Language lang = engine::LanguageFromLocale(posix);
        byCode = std::find_if(locales.begin(), locales.end(), [&](const auto& locale) {
            // Without the Unknown test, a code that yields no language could pick a locale whose
            // language is itself Unknown.
            return locale && lang != engine::Language::Unknown && locale->language == lang;
        });
    }
    if (byCode != locales.end()) {
        currentLocale_ = *byCode;
    } else {
        // Someone asked for this language by name: say it is not there.
        UseDefaultLocale(code, engine::LogLevel::Warning);
    }
    OnLangChanged.Invoke();
}

void LocalizationManager::TestLocale(std::shared_ptr<LocaleDef> locale) {
    // Null is accepted: look-ups then return the noLocale text until another locale is set.
    currentLocale_ = std::move(locale);
    OnLangChanged.Invoke();
}

std::string LocalizationManager::Localize(std::string_view key) {
    if (key.empty()) return LocalizationUtils::empty;
    const LocaleDef* current = currentLocale_.get();
    if (!current) return LocalizationUtils::noLocale;
    if (const std::string* text = current->Find(key)) return *text;
    const LocaleDef* fallback = localesList ? localesList->Default() : nullptr;
    // When the current locale is the default one it has just been searched, so a second look-up
    // would find nothing new.
    if (fallback && fallback != current) {
        if (const std::string* text = fallback->Find(key)) {
            ReportMissingOnce(key, true);
            return *text;
        }
    }
    ReportMissingOnce(key, false);
    return LocalizationUtils::MissingKey(key);
}

std::string LocalizationManager::LocalizeFormat(std::string_view key, const std::vector<std::string>& args) {
    std::string format = Localize(key);
    // Fails on malformed braces or an index past the arguments: "{1}" with one argument keeps the
    // raw text. Surplus arguments are ignored.
    if (std::optional<std::string> text = CompositeFormat::Format(format, args)) return std::move(*text);
    engine::Log::Warning("Locale key " + std::string(key) + " does not match the required format", this);
    return format;
}

void LocalizationManager::ReportMissingOnce(std::string_view key, bool shownFromDefault) {
    // Needs a current locale; Localize returns earlier when there is none.
    const std::string& code = currentLocale_->languageCode;
    std::string id = code + "/" + std::string(key);
    // The insert reports false for an id already in the set, so "fr/play" is logged once however
    // often the text is redrawn, while the same key missing from another locale code is logged
    // separately.
    if (!reportedMissing_.insert(std::move(id)).second) return;
    if (shownFromDefault) {
        engine::Log::Warning("Locale " + code + " has no text for key " + std::string(key) +
                                 ". Showing the default locale's text",
                             this);
    } else {
        engine::Log::Warning("No locale has a text for key " + std::string(key), this);
    }
}

}  // namespace toolkit

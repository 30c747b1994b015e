#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/util/UniqueInstance.h"

namespace toolkit {

// The scene's language: chosen once at creation (from the command line's
// forced code, else the system language), answers look-ups and tells the
// interface when the language changes.
class LocalizationManager : public UniqueInstance<LocalizationManager> {
public:
    std::shared_ptr<LocalesList> localesList;
    bool autoSetLang = true;  // choose the language at creation
    engine::Event OnLangChanged;
    bool showDebug = false;  // read by nothing

    void Visit(engine::FieldVisitor& v) override;

    // May be null: no locale chosen yet, or none defined.
    const std::shared_ptr<LocaleDef>& CurrentLocale() const { return currentLocale_; }
    // Sets the locale without raising OnLangChanged.
    void SetCurrentLocale(std::shared_ptr<LocaleDef> locale) { currentLocale_ = std::move(locale); }

    // The first locale of `lang` (the system language for Unknown), else the
    // default one with a log line; then OnLangChanged. With no locale at all
    // it logs an error, leaves no locale and raises nothing.
    void SetLanguage(engine::Language lang);
    // The same for a language code ("fr", "EN", "fr_CA"): the locale whose
    // languageCode matches ignoring case, else the locale of the code's
    // language, else the default one with the fallback line.
    void SetLanguageCode(std::string_view code);
    // CurrentLocale = locale, then OnLangChanged (testing a locale by hand).
    void TestLocale(std::shared_ptr<LocaleDef> locale);

    // The text of `key` in the current locale. A text the current locale
    // lacks comes from the default locale (logged once per key and locale);
    // only a text no locale holds shows as "#key#".
    std::string Localize(std::string_view key);
    // The text of `key` with {0}, {1}... replaced by `args`; the text as it is,
    // with a warning, when its placeholders do not fit the arguments.
    std::string LocalizeFormat(std::string_view key, const std::vector<std::string>& args);

    // The command line's choice (--lang): every manager created after this
    // call starts in that language in place of the system one, whether
    // autoSetLang is on or not. "" clears it.
    static void ForceLanguageCode(std::string code) { forcedLanguageCode_ = std::move(code); }
    static const std::string& ForcedLanguageCode() { return forcedLanguageCode_; }

protected:
    void AwakeInstance() override;

private:
    bool HasLocales() const;
    // The default locale, with the fallback line naming what was asked for.
    void UseDefaultLocale(std::string_view requested, engine::LogLevel level);
    void ReportMissingOnce(std::string_view key, bool shownFromDefault);

    std::shared_ptr<LocaleDef> currentLocale_;
    std::unordered_set<std::string> reportedMissing_;  // "<languageCode>/<key>"

    static inline std::string forcedLanguageCode_;
};

}  // namespace toolkit

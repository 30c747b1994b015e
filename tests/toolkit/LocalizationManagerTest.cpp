/*
 * Checks localization from the bottom up: placeholder formatting, lookup in one locale, then a
 * manager that picks a locale and falls back to the first in its list, and last the refusal of
 * broken data files. The manager tests load small English and French locales through the asset
 * database, so the file format is exercised too. A manager chooses its language when its object is
 * activated, so the system language, any forced code and the component's fields must be set before
 * that. Language settings are process-wide and are reset around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/EngineTypes.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/LoadError.h"
#include "engine/serial/TypeRegistry.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/localization/CompositeFormat.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUtils.h"

namespace {

using engine::Language;
using engine::LogCapture;
using engine::LogLevel;
using json = nlohmann::json;
using toolkit::CompositeFormat;
using toolkit::LocaleDef;
using toolkit::LocalesList;
using toolkit::LocalizationManager;
using toolkit::LocalizationUtils;

// ------------------------------------------------------------ composite format

struct FormatCase {
    const char* format;
    std::vector<std::string> args;
    std::optional<std::string> expected;  // nullopt: refused
    bool malformed = false;               // refused whatever the arguments
};

// Two different refusals are kept apart. "{1} keys" with one argument is well formed, so its
// placeholders can be listed, but it cannot be filled; "{0" is broken whatever the arguments, so
// both calls refuse it.
TEST(LocalizationFormat, PlaceholdersBracesAndRefusals) {
    const FormatCase cases[] = {
        {"{0} keys", {"3"}, "3 keys"},
        {"{1} keys", {"3"}, std::nullopt},  // beyond the arguments
        {"{1} of {0}", {"a", "b"}, "b of a"},
        {"{0}{0}", {"7"}, "77"},
        {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
        {"{{0}} is {0}", {"x"}, "{0} is x"},
        {"}}{{", {}, "}{"},
        {"no placeholder", {"unused"}, "no placeholder"},
        {"", {}, ""},
        {"Récompense dans {0}\u00a0s", {"5"}, "Récompense dans 5\u00a0s"},
        {"{", {"a"}, std::nullopt, true},
        {"}", {"a"}, std::nullopt, true},
        {"a}b", {"a"}, std::nullopt, true},
        {"{0", {"a"}, std::nullopt, true},
        {"{}", {"a"}, std::nullopt, true},
        {"{a}", {"a"}, std::nullopt, true},
        {"{ 0}", {"a"}, std::nullopt, true},
        {"{0:N0}", {"a"}, std::nullopt, true},
        {"{-1}", {"a"}, std::nullopt, true},
        {"{1234567}", {"a"}, std::nullopt, true},  // absurdly long index
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(CompositeFormat::Format(c.format, c.args), c.expected) << '"' << c.format << '"';
        // Placeholders sees no arguments, so it gives nothing just for the malformed formats, not
        // for an index out of reach.
        EXPECT_EQ(CompositeFormat::Placeholders(c.format).has_value(), !c.malformed) << '"' << c.format << '"';
    }
    // Indices come in order of appearance with repeats kept, and the escaped "{{2}}" contributes
    // none.
    EXPECT_EQ(CompositeFormat::Placeholders("{1} then {0}, {{2}} and {1}"), (std::vector<int>{1, 0, 1}));
}

// ------------------------------------------------------------ one locale

TEST(LocalizationUtils, LooksUpOneLocale) {
    // The cases fix the order of the checks: an empty key gives empty text even without a locale,
    // then a missing locale gives "#####", and then an unknown key comes back between hash signs.
    LocaleDef locale;
    locale.keys.Set("title", "FORTUNE");
    struct Case {
        const LocaleDef* locale;
        const char* key;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, "", ""},  // no key wins over no locale
        {&locale, "", ""},
        {nullptr, "title", "#####"},
        {&locale, "title", "FORTUNE"},
        {&locale, "Title", "#Title#"},  // keys are case-sensitive
        {&locale, "ghost", "#ghost#"},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalizationUtils::Localize(c.locale, c.key), c.expected) << c.key;
}

// ------------------------------------------------------------ the manager

json Entry(const std::string& key, const std::string& value) { return {{"key", key}, {"value", value}}; }

// English (the default) and French, loaded through the data format, and a
// manager made with the fields set before its creation as the scene file does.
class LocalizationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
        toolkit::RegisterToolkitTypes(engine::TypeRegistry::Instance());
        engine::Time::Reset();
        engine::Application::Reset();
        engine::Application::SetSystemLanguageForTests(Language::English);
        LocalizationManager::ForceLanguageCode("");

        // "only_en" has no French entry and serves the fallback test. "bad_format" asks for index
        // 1, which a single argument cannot fill.
        db.AddAsset("locales/en", {{"type", "LocaleDef"},
                                   {"language", 8},
                                   {"languageCode", "en"},
                                   {"keys", json::array({Entry("play", "PLAY"), Entry("keys_n", "{0} keys"),
                                                         Entry("only_en", "English only"),
                                                         Entry("bad_format", "{1} keys")})}});
        db.AddAsset("locales/fr", {{"type", "LocaleDef"},
                                   {"language", 10},
                                   {"languageCode", "fr"},
                                   {"keys", json::array({Entry("play", "JOUER"), Entry("keys_n", "{0} clés"),
                                                         Entry("bad_format", "{1} clés")})}});
    }
    void TearDown() override {
        LocalizationManager::ForceLanguageCode("");
        engine::Application::Reset();
    }

    // Adds a list that refers to its locales by "@" and path, so those assets must be in the
    // database already. The counter gives each list a path of its own, and the order of the paths
    // matters because the first locale is the default.
    std::shared_ptr<LocalesList> List(std::vector<std::string> paths) {
        json locales = json::array();
        for (const std::string& p : paths) locales.push_back("@" + p);
        return std::dynamic_pointer_cast<LocalesList>(
            db.AddAsset("locales/List" + std::to_string(lists++), {{"type", "LocalesList"}, {"locales", locales}}));
    }
    // Builds the manager on an inactive object so that the fields and the listener are in place
    // before activation. A language chosen at creation is therefore counted in changes as well.
    LocalizationManager* Manager(std::shared_ptr<LocalesList> locales, bool autoSetLang = true) {
        engine::SceneObject* o = scene.CreateObject("Localization");
        o->SetActive(false);
        auto* m = o->AddComponent<LocalizationManager>();
        m->localesList = std::move(locales);
        m->autoSetLang = autoSetLang;
        m->OnLangChanged.AddListener([this] { ++changes; });
        o->SetActive(true);  // creation: the language is chosen here
        return m;
    }
    // Gives a printable mark instead of dereferencing null when no locale has been chosen.
    std::string Code(const LocalizationManager& m) const {
        return m.CurrentLocale() ? m.CurrentLocale()->languageCode : "(none)";
    }

    engine::AssetDatabase db;
    engine::Scene scene;
    int lists = 0;
    int changes = 0;
};

TEST_F(LocalizationManagerTest, ChoosesTheSystemLanguageOrFallsBackToTheFirstLocale) {
    struct Case {
        Language system;
        const char* chosen;
        // Compared with the log as written, including the missing space between "language" and its
        // name.
        const char* logged;  // "" for no fallback line
    };
    const Case cases[] = {
        {Language::French, "fr", ""},
        {Language::English, "en", ""},
        {Language::Japanese, "en", "No specific locale found for languageJapanese. Using default : English"},
        {Language::Unknown, "en", "No specific locale found for languageUnknown. Using default : English"},
    };
    for (const Case& c : cases) {
        engine::Application::SetSystemLanguageForTests(c.system);
        LogCapture logs;
        // Each case has its own scene, destroyed at the end of the round, so the manager of one
        // case is gone before the next is created.
        engine::Scene own;
        engine::SceneObject* o = own.CreateObject("Localization");
        o->SetActive(false);
        auto* m = o->AddComponent<LocalizationManager>();
        m->localesList = List({"locales/en", "locales/fr"});
        o->SetActive(true);
        EXPECT_EQ(Code(*m), c.chosen) << engine::LanguageName(c.system);
        // Tests the first character: an empty text means that no fallback line may appear at all.
        if (*c.logged) {
            EXPECT_TRUE(logs.Contains(c.logged)) << engine::LanguageName(c.system);
        } else {
            EXPECT_FALSE(logs.Contains("No specific locale")) << engine::LanguageName(c.system);
        }
    }
}

TEST_F(LocalizationManagerTest, SetLanguageRaisesTheChangeAndUnknownMeansTheSystemLanguage) {
    // With autoSetLang off, creation picks no locale and raises no change, so the counts below
    // start from zero.
    LocalizationManager* m = Manager(List({"locales/en", "locales/fr"}), false);
    EXPECT_EQ(Code(*m), "(none)");
    EXPECT_EQ(changes, 0);

    m->SetLanguage(Language::French);
    EXPECT_EQ(Code(*m), "fr");
    EXPECT_EQ(m->Localize("play"), "JOUER");
    EXPECT_EQ(changes, 1);

    // The current locale is French at this point, so ending on English shows that Unknown was
    // resolved through the system language rather than ignored.
    engine::Application::SetSystemLanguageForTests(Language::English);
    m->SetLanguage(Language::Unknown);
    EXPECT_EQ(Code(*m), "en");
    EXPECT_EQ(changes, 2);

    // Sets a given locale directly, with no language lookup, and still raises the change.
    m->TestLocale(db.Load<LocaleDef>("locales/fr"));
    EXPECT_EQ(Code(*m), "fr");
    EXPECT_EQ(changes, 3);
}

TEST_F(LocalizationManagerTest, WithoutLocalesEveryTextIsTheNoLocaleMark) {
    LogCapture logs;
    LocalizationManager* m = Manager(List({}));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "No locale defined"));
    EXPECT_EQ(m->CurrentLocale(), nullptr);
    EXPECT_EQ(changes, 0);  // nothing changed, nothing raised
    EXPECT_EQ(m->Localize("play"), "#####");
    EXPECT_EQ(m->Localize(""), "");
    // The no-locale mark is returned as it is; the argument has nowhere to go.
    EXPECT_EQ(m->LocalizeFormat("keys_n", {"3"}), "#####");

    logs.Clear();
    LocalizationManager* noList = Manager(nullptr);  // a second one: not registered, still works
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "No locale defined"));
    EXPECT_EQ(noList->Localize("play"), "#####");
}

TEST_F(LocalizationManagerTest, AMissingTextComesFromTheDefaultLocaleAndIsReportedOnce) {
    // Must come before the manager is made, since activation reads it. French is second in the
    // list, so a missing text has the English default to fall back on.
    engine::Application::SetSystemLanguageForTests(Language::French);
    LocalizationManager* m = Manager(List({"locales/en", "locales/fr"}));
    ASSERT_EQ(Code(*m), "fr");

    LogCapture logs;
    // Asked twice on purpose: both calls give the English text, but the key is warned about once,
    // which keeps a text that is looked up repeatedly from flooding the log.
    EXPECT_EQ(m->Localize("only_en"), "English only");
    EXPECT_EQ(m->Localize("only_en"), "English only");
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "only_en"));

    logs.Clear();
    // Missing from both locales, so the fallback fails too and the marked key is shown. The single
    // warning covers this case as well.
    EXPECT_EQ(m->Localize("ghost"), "#ghost#");
    EXPECT_EQ(m->Localize("ghost"), "#ghost#");
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "ghost"));

    // In the default locale itself there is nothing to fall back to.
    m->SetLanguage(Language::English);
    EXPECT_EQ(m->Localize("ghost"), "#ghost#");
    EXPECT_EQ(m->Localize("only_en"), "English only");
}

TEST_F(LocalizationManagerTest, FormatsTheLocalizedTextOrShowsItRawWithAWarning) {
    LocalizationManager* m = Manager(List({"locales/en", "locales/fr"}));
    LogCapture logs;
    EXPECT_EQ(m->LocalizeFormat("keys_n", {"3"}), "3 keys");
    EXPECT_EQ(logs.Count(LogLevel::Warning), 0u);

    // The text needs argument 1 and just argument 0 is given, so the unformatted text is shown and
    // the warning names the key.
    EXPECT_EQ(m->LocalizeFormat("bad_format", {"3"}), "{1} keys");
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Locale key bad_format does not match the required format"));

    m->SetLanguage(Language::French);
    EXPECT_EQ(m->LocalizeFormat("keys_n", {"3"}), "3 clés");
    // A missing key yields its mark, which holds no placeholder and so comes through formatting
    // unchanged.
    EXPECT_EQ(m->LocalizeFormat("ghost", {"3"}), "#ghost#");
}

// Matching ignores case and anything after "_" or "-", so "fr_CA" finds "fr". It is not a prefix
// match: "french" finds nothing and takes the default.
TEST_F(LocalizationManagerTest, ACommandLineCodeWinsOverTheSystemLanguage) {
    struct Case {
        const char* code;
        const char* chosen;
        bool fallback;  // the default locale, with the fallback line as a warning
    };
    const Case cases[] = {
        {"fr", "fr", false}, {"FR", "fr", false}, {"fr_CA", "fr", false}, {"fr-BE", "fr", false},
        {"en", "en", false}, {"xx", "en", true},  {"french", "en", true},
    };
    // French as the system language makes the fallback cases telling: "xx" must end in English,
    // the first locale, and not in the system language.
    engine::Application::SetSystemLanguageForTests(Language::French);
    for (const Case& c : cases) {
        LocalizationManager::ForceLanguageCode(c.code);
        LogCapture logs;
        engine::Scene own;
        engine::SceneObject* o = own.CreateObject("Localization");
        o->SetActive(false);
        auto* m = o->AddComponent<LocalizationManager>();
        m->localesList = List({"locales/en", "locales/fr"});
        m->autoSetLang = false;  // the command line is obeyed all the same
        o->SetActive(true);
        EXPECT_EQ(Code(*m), c.chosen) << c.code;
        // The line quotes the code as it was given, so "xx" produces "languagexx".
        const std::string line = std::string("No specific locale found for language") + c.code + ". Using default : English";
        EXPECT_EQ(logs.Contains(LogLevel::Warning, line), c.fallback) << c.code;
    }
}

// ------------------------------------------------------------ the data format

TEST_F(LocalizationManagerTest, LocaleFilesAreReadAndBrokenOnesRefused) {
    auto fr = db.Load<LocaleDef>("locales/fr");
    EXPECT_EQ(fr->language, Language::French);
    EXPECT_EQ(fr->keys.Keys(), (std::vector<std::string>{"play", "keys_n", "bad_format"}));  // file order

    struct Case {
        const char* what;
        json data;
        const char* field;  // the refusal names it
    };
    const json base = {{"type", "LocaleDef"}, {"language", 10}, {"languageCode", "fr"}};
    // Lays the changed fields over a valid locale, replacing whole top-level values, so each case
    // has a single fault to be refused for.
    auto with = [&](json change) {
        json data = base;
        for (auto& [k, v] : change.items()) data[k] = v;
        return data;
    };
    const Case cases[] = {
        {"repeated key", with({{"keys", json::array({Entry("a", "1"), Entry("a", "2")})}}), "\"a\" is listed more than once"},
        {"empty key", with({{"keys", json::array({Entry("a", "1"), Entry("", "2")})}}), "keys[1].key"},
        {"misspelt field", with({{"keys", json::array({{{"key", "a"}, {"text", "1"}}})}}), "keys[0]"},
        {"language out of range", with({{"language", 99}}), "language"},
        {"language by name", with({{"language", "French"}}), "language"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = "locales/broken" + std::to_string(n++);
        // Stays empty if the load succeeds, and then both searches below fail; a broken file that
        // is accepted cannot pass unnoticed.
        std::string problem;
        try {
            db.AddAsset(path, c.data);
        } catch (const engine::LoadError& e) {
            problem = e.what();
        }
        // The refusal must name the file as well as the field, so that the faulty entry can be
        // found from the message alone.
        EXPECT_NE(problem.find(path), std::string::npos) << c.what << ": " << problem;
        EXPECT_NE(problem.find(c.field), std::string::npos) << c.what << ": " << problem;
    }

    std::string problem;
    try {
        // The first entry is valid, so the index 1 in the message must point at the null itself
        // and not merely at the list.
        db.AddAsset("locales/Holes", {{"type", "LocalesList"}, {"locales", json::array({"@locales/en", nullptr})}});
    } catch (const engine::LoadError& e) {
        problem = e.what();
    }
    EXPECT_NE(problem.find("locales[1]"), std::string::npos) << problem;
}

}  // namespace

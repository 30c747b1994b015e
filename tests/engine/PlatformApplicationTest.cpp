/*
 * Checks which URLs reach the launcher, how a locale becomes a Language, and that quitting is a
 * flag someone else must act on. Application keeps its state in statics, so the fixture resets it
 * before and after each test and installs a launcher that records URLs instead of opening them.
 * Tests that change environment variables save them first and put them back, because the whole
 * process shares them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {

class PlatformApplication : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Reset();
        // The lambda holds this, so it must not be called once the fixture is gone. It reads
        // launcherResult at each call, which lets a test change the outcome after SetUp.
        Application::SetUrlLauncher([this](const std::string& url) {
            launched.push_back(url);
            return launcherResult;
        });
    }
    void TearDown() override { Application::Reset(); }

    std::vector<std::string> launched;
    bool launcherResult = true;
};

TEST_F(PlatformApplication, OpensOnlyWellFormedHttpUrls) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme may be in either case but must be http or https, followed by two slashes and a
    // host that is not empty. Spaces, control characters and bytes outside ASCII are refused
    // wherever they stand. Each refusal must happen before the launcher is called.
    const Case cases[] = {
        {"https://example.com/privacy?lang=fr#top", true},
        {"http://example.com", true},
        {"HTTPS://example.com", true},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=game", false},
        {"https:example.com", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {"https://example.com/\t", false},
        {"https://example.com/\x7f", false},
        {"https://ex\xc3\xa9mple.com", false},
    };
    for (const Case& c : cases) {
        // The list grows with every launch, so it is emptied to judge each URL alone. The log
        // capture is likewise made anew per case, which lets the count below be exactly 1.
        launched.clear();
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
        if (c.opened) {
            // The URL is handed over unchanged: the upper-case HTTPS scheme, for example, is not
            // rewritten.
            EXPECT_EQ(launched, std::vector<std::string>{c.url});
        } else {
            EXPECT_TRUE(launched.empty()) << c.url;
            EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << c.url;
        }
    }
}

TEST_F(PlatformApplication, OpenUrlReportsTheLaunchersFailure) {
    launcherResult = false;
    // The URL is valid, so the false can only come from the launcher. The single recorded call
    // shows that there is no second attempt.
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_EQ(launched.size(), 1u);
}

TEST_F(PlatformApplication, DefaultLauncherFailingToStartIsAWarning) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no processes to start in the web build: its page opens links itself";
#endif
    // An empty PATH guarantees xdg-open cannot be found, so nothing starts.
    Application::SetUrlLauncher({});
    // PATH is copied because setenv may invalidate the pointer that getenv returned. The optional
    // also remembers whether the variable was set at all.
    std::optional<std::string> path;
    if (const char* p = std::getenv("PATH")) path = p;
    setenv("PATH", "", 1);
    LogCapture log;
    // EXPECT is used here because a failing ASSERT would return at once and leave PATH empty for
    // the tests that follow.
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    if (path) setenv("PATH", path->c_str(), 1);
    else unsetenv("PATH");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "xdg-open"));
}

TEST_F(PlatformApplication, LanguageComesFromTheLocale) {
    struct Case {
        const char* locale;
        Language language;
    };
    // The language code alone decides: territory, encoding and modifier are ignored, and so is
    // case, as FR_fr shows. The C and POSIX locales name no language and give Unknown, as do codes
    // that are not recognised.
    const Case cases[] = {
        {"en_US.UTF-8", Language::English}, {"fr_FR.UTF-8", Language::French},
        {"de_DE@euro", Language::German},   {"es", Language::Spanish},
        {"it_IT", Language::Italian},       {"pt_BR.UTF-8", Language::Portuguese},
        {"ru_RU.KOI8-R", Language::Russian}, {"ja_JP.eucJP", Language::Japanese},
        {"ko_KR", Language::Korean},        {"zh_TW.UTF-8", Language::Chinese},
        {"tr_TR", Language::Turkish},       {"nl_BE", Language::Dutch},
        {"pl_PL", Language::Polish},        {"nb_NO", Language::Norwegian},
        {"FR_fr", Language::French},        {"C", Language::Unknown},
        {"C.UTF-8", Language::Unknown},     {"POSIX", Language::Unknown},
        {"", Language::Unknown},            {"xx_YY", Language::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST_F(PlatformApplication, SystemLanguageReadsTheLocaleVariablesInOrder) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language language;
    };
    // A null pointer means the variable is unset. LC_ALL comes before LC_MESSAGES, which comes
    // before LANG, so the first row is German although the other two variables disagree.
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR.UTF-8", "it_IT.UTF-8", Language::German},
        {"", "fr_FR.UTF-8", "it_IT.UTF-8", Language::French},
        {nullptr, nullptr, "it_IT.UTF-8", Language::Italian},
        {nullptr, nullptr, "C", Language::Unknown},
        {nullptr, nullptr, nullptr, Language::Unknown},
    };
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    for (const Case& c : cases) {
        const char* values[] = {c.lcAll, c.lcMessages, c.lang};
        // Every variable is set or removed for every row, so no value from the previous row can
        // leak in and decide the result.
        for (int i = 0; i < 3; ++i) {
            if (values[i]) setenv(names[i], values[i], 1);
            else unsetenv(names[i]);
        }
        EXPECT_EQ(Application::SystemLanguage(), c.language) << LanguageName(c.language);
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
        else unsetenv(names[i]);
    }

    // The override wins over whatever the restored environment of the machine says.
    Application::SetSystemLanguageForTests(Language::Japanese);
    EXPECT_EQ(Application::SystemLanguage(), Language::Japanese);
}

TEST_F(PlatformApplication, LanguageNamesRoundTrip) {
    // Walking from 0 to kLanguageCount - 1 needs the enum values to be contiguous. A gap would
    // make LanguageFromInt return an empty optional, which must not be dereferenced.
    for (int i = 0; i < kLanguageCount; ++i) {
        Language language = *LanguageFromInt(i);
        EXPECT_EQ(LanguageFromName(LanguageName(language)), language) << i;
    }
    EXPECT_STREQ(LanguageName(Language::French), "French");
    EXPECT_FALSE(LanguageFromInt(kLanguageCount));
    EXPECT_FALSE(LanguageFromInt(-1));
    // Names are matched with case, unlike the language codes of a locale.
    EXPECT_FALSE(LanguageFromName("french"));
}

// Quit returns to its caller and sets a flag that stays up until it is cleared.
TEST_F(PlatformApplication, QuitIsARequestUntilCleared) {
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::QuitRequested());
}

}  // namespace

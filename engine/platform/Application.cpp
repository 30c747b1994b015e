/*
 * Answers what the game asks of its surroundings (platform, language, editor flag, screen
 * settings, quit flag) and opens web links. Nearly everything lives in one static state object
 * that the methods read and write without a lock. A link passes the check in IsOpenableUrl first
 * and then goes to the installed launcher or, when none is set, to a spawned xdg-open. Child
 * processes started that way are remembered and collected at the next launch.
 */
#include "engine/platform/Application.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <system_error>
#include <vector>

#include "engine/platform/Log.h"

extern char** environ;

namespace engine {

namespace {

struct ApplicationState {
    // Empty means not pinned, which keeps a pinned Unknown distinct from no pin at all.
    std::optional<Language> pinnedLanguage;
    bool editor = false;
    bool quitRequested = false;
    Application::UrlLauncher launcher;
    ScreenSettings screen;
};

// Built on first use, so calls made during static initialisation work too. Reset assigns into the
// same object, so references from Screen() stay valid.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

#ifndef __EMSCRIPTEN__
std::vector<pid_t>& Launched() {
    static std::vector<pid_t> pids;
    return pids;
}

// xdg-open may outlive the call; collect the ones that are done so they do
// not stay behind as zombies.
void ReapLaunched() {
    auto& pids = Launched();
    std::erase_if(pids, [](pid_t pid) {
        int status = 0;
        // With WNOHANG, 0 means still running and keeps the entry; a pid (just collected) or -1
        // (no such child) drops it.
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}
#endif

bool SpawnXdgOpen(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // No processes in a browser: the page installs its own launcher.
    Log::Warning("Cannot open " + url + ": no way to open links here");
    return false;
#else
    ReapLaunched();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output belongs to the game's own protocol; keep the child off it.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // argv needs writable char pointers, so both strings are local copies. The URL travels as a
    // single argument that no shell parses.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, not through errno. Success means that the child
    // was started, not that a page opened.
    int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Warning("Cannot open " + url + ": starting xdg-open failed: " +
                     std::error_code(error, std::generic_category()).message());
        return false;
    }
    Launched().push_back(pid);
    return true;
#endif
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

RuntimePlatform Application::Platform() { return RuntimePlatform::Desktop; }

const char* Application::PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Desktop: return "desktop";
        case RuntimePlatform::Android: return "android";
        case RuntimePlatform::IPhone: return "iphone";
    }
    // Reached only by a value outside the enumerators.
    return "desktop";
}

Language Application::SystemLanguage() {
    if (State().pinnedLanguage) return *State().pinnedLanguage;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty LC_ALL falls through to LC_MESSAGES, but the first non-empty value decides,
        // even if no language is recognised in it.
        if (value && *value) return LanguageFromLocale(value);
    }
    return Language::Unknown;
}

void Application::SetSystemLanguageForTests(Language language) { State().pinnedLanguage = language; }

bool Application::IsEditor() { return State().editor; }
void Application::SetEditor(bool editor) { State().editor = editor; }

bool Application::IsOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://")) rest = url.substr(7);
    else return false;
    if (rest.empty() || rest.front() == '/') return false;  // no host
    // Checks the whole URL, so only bytes 0x21 to 0x7E pass; other scripts must arrive
    // percent-encoded.
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) return false;
    }
    return true;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        // The text may hold anything: show it bounded and without control characters.
        std::string shown;
        for (char c : url.substr(0, 200)) {
            auto byte = static_cast<unsigned char>(c);
            shown += (byte < 0x20 || byte == 0x7F) ? '?' : c;
        }
        Log::Warning("Refusing to open \"" + shown + "\": only http and https URLs without spaces or control characters are opened");
        return false;
    }
    std::string text(url);
    const UrlLauncher& launcher = State().launcher;
    return launcher ? launcher(text) : SpawnXdgOpen(text);
}

Application::UrlLauncher Application::SetUrlLauncher(UrlLauncher launcher) {
    // Moving from a std::function leaves it unspecified, so the slot must be assigned straight
    // afterwards. The caller can hand the returned launcher back to restore it.
    UrlLauncher previous = std::move(State().launcher);
    State().launcher = std::move(launcher);
    return previous;
}

void Application::Quit() { State().quitRequested = true; }
bool Application::QuitRequested() { return State().quitRequested; }
void Application::ClearQuitRequest() { State().quitRequested = false; }

ScreenSettings& Application::Screen() { return State().screen; }

// The list of started children is kept outside this state, so they are still collected after a
// reset.
void Application::Reset() { State() = ApplicationState{}; }

}  // namespace engine

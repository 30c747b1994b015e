#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/Language.h"

namespace engine {

enum class RuntimePlatform { Desktop, Android, IPhone };

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// Orientation settings as the game sets them; the desktop window ignores them.
struct ScreenSettings {
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool autorotateToPortrait = true;
    bool autorotateToPortraitUpsideDown = true;
    bool autorotateToLandscapeLeft = true;
    bool autorotateToLandscapeRight = true;
};

// What the game asks of the application it runs in.
class Application {
public:
    // Hands a URL to the system; true when it was handed over. Injectable so
    // that tests never start a process.
    using UrlLauncher = std::function<bool(const std::string& url)>;

    static RuntimePlatform Platform();
    static const char* PlatformName(RuntimePlatform platform);  // "desktop", "android", "iphone"

    // From LC_ALL, then LC_MESSAGES, then LANG (the first one set and not empty).
    static Language SystemLanguage();
    // Tests pin the answer; Unknown is a valid pinned value. Reset() unpins it.
    static void SetSystemLanguageForTests(Language language);

    // True only in tools that edit the game; enables the development shortcuts.
    static bool IsEditor();
    static void SetEditor(bool editor);
    static bool IsPlaying() { return true; }

    // Only http:// and https:// URLs of printable ASCII without spaces are
    // accepted; anything else is refused with a warning and not launched.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    // Replaces the launcher; returns the previous one. An empty one restores
    // the default, which starts xdg-open without a shell.
    static UrlLauncher SetUrlLauncher(UrlLauncher launcher);

    // Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool QuitRequested();
    static void ClearQuitRequest();

    static ScreenSettings& Screen();

    // Back to start-up values (tests).
    static void Reset();
};

}  // namespace engine

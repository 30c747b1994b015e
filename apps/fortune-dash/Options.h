#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The game's command line.
struct Options {
    bool headless = false;
    bool autoplay = false;
    int levels = 0;  // with autoplay: stop after this many finished runs (0, the default: no end)
    std::optional<std::uint32_t> seed;
    std::string dataDir;
    std::string assetsDir;
    bool control = false;
    std::optional<std::string> cohort;
    int width = 540, height = 960;
    std::string screenshot;
    float screenshotAfter = 0.0f;
    std::string report;  // with autoplay: one JSON line per run
    std::string lang;    // a language code such as "fr"; empty: the system's language
    bool ads = true;     // --ads none: no ad is ever available
    float skill = 1.0f;  // the bot's: 1 the tireless player, 0.5 a casual person, 0 a loser
    bool dev = false;    // a development run: the debug panel opens without its password
    std::string inspect;  // windowed: open the inspector at start on NODE[:Component.field[=TEXT]]
    bool watch = false;  // reload edited asset files while the game runs
    bool help = false;

    // Parses argv; on a bad option returns nullopt and sets `error`.
    static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace app

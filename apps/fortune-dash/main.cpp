// fortune-dash: the game. By default it opens a window (SDL2, OpenGL ES 3);
// --headless runs without a window or audio device on a fixed 60 Hz clock, as
// fast as the machine goes; --autoplay lets the built-in bot play; --control
// takes JSON-line commands on standard input. --screenshot FILE --after S
// writes a PNG of the window after S seconds of play and exits.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "Options.h"
#include "WebMain.h"
#include "engine/backends/sdl_gl/Screenshot.h"
#include "engine/backends/sdl_gl/SdlGlBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/serial/LoadError.h"
#include "game/app/AppController.h"
#include "automation/AutoPlayer.h"
#include "automation/ControlSession.h"
#include "automation/GameHost.h"
#include "game/run/CoreController.h"
#ifdef FD_HAVE_INSPECTOR
#include "inspector/Inspector.h"
#endif

namespace {

// Progress that cannot be saved is lost at the end of the session: refuse a
// data folder that is not a folder or cannot be written before anything plays.
bool UsableDataFolder(const std::string& chosen, std::string& why) {
    namespace fs = std::filesystem;
    const fs::path folder = chosen.empty() ? engine::Paths::DefaultDataFolder() : fs::path(chosen);
    std::error_code ec;
    // A failure here does not decide anything by itself: the test below asks whether a folder is
    // there in the end, and ec only adds the reason to the message.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder)) {
        why = "the data folder " + folder.string() + " is not a folder" + (ec ? " (" + ec.message() + ")" : std::string());
        return false;
    }
    // Creates a real file, since permission bits alone do not tell of a read-only disk, for
    // example. mkstemp replaces the six X in this buffer, so afterwards probe holds the actual
    // name, which unlink needs.
    std::string probe = (folder / ".write-test-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        why = "the data folder " + folder.string() + " cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// Reads one command per line and prints one reply for each, until the session is asked to quit or
// the input ends. Blank lines get no reply. Without a window no screenshot taker is set on the
// session.
int RunControl(automation::GameHost& host, engine::SdlGlBackend* window) {
    automation::ControlSession session(host);
    if (window)
        session.SetScreenshotTaker([&host, window](const std::string& path) {
            std::string error;
            bool done = false;
            // The request is only answered while frames run, so the loop below plays up to 10
            // frames, stopping as soon as the callback has set done. These frames advance the game
            // like others. An empty result means the picture was written.
            window->RequestScreenshot(path, [&](bool ok, const std::string& why) {
                done = true;
                error = ok ? "" : why;
            });
            for (int i = 0; i < 10 && !done; ++i) host.RunFrame();
            return done ? error : std::string("no frame was drawn");
        });
    std::string line;
    while (!session.QuitRequested() && std::getline(std::cin, line)) {
        if (line.empty()) continue;
        // endl flushes, so a program driving the game through a pipe gets the reply before it has
        // to send its next command.
        std::cout << session.Handle(line) << std::endl;
    }
    return 0;
}

// Plays without a window until the bot is done or a quit is requested. With levels at 0 only a
// quit is left to end it.
int RunAutoplay(automation::GameHost& host, int levels, float skill, const std::string& reportPath) {
    automation::AutoPlayer bot(host, levels, std::cout);
    bot.SetSkill(skill);
    std::ofstream report;
    if (!reportPath.empty()) {
        // Opened before the first frame, so a path that cannot be written ends the program at once
        // and not after long play. The contents of an earlier report are dropped.
        report.open(reportPath, std::ios::trunc);
        if (!report) {
            std::fprintf(stderr, "fortune-dash: cannot write the report %s\n", reportPath.c_str());
            return 2;
        }
        bot.SetReport(&report);
    }
    // The bot works in two halves: it gives its input through this hook during a frame, and looks
    // at the result in AfterFrame once the frame is over.
    host.Backend().feedInput = [&bot] { bot.FeedInput(); };
    while (!bot.Done() && !engine::Application::QuitRequested()) {
        host.RunFrame();
        bot.AfterFrame();
    }
    bot.PrintSummary();
    return 0;
}

// The game in its window: a person plays it, or the bot does, until the
// window closes (or the screenshot is taken).
int RunWindow(automation::GameHost& host, engine::SdlGlBackend& window, const app::Options& options) {
    // Stays null when a person plays, which is why each use below tests it first.
    std::unique_ptr<automation::AutoPlayer> bot;
    if (options.autoplay) {
        bot = std::make_unique<automation::AutoPlayer>(host, options.levels, std::cout);
        bot->SetSkill(options.skill);
        host.Backend().feedInput = [b = bot.get()] { b->FeedInput(); };
    }
    const bool wantsShot = !options.screenshot.empty();
    // 0 seconds gives frame 0, the first one. Without a wanted screenshot the number is not used.
    const long shotFrame = std::lround(options.screenshotAfter / engine::SdlGlBackend::kFixedFrameSeconds);
    bool shotTaken = false, shotOk = false;
    std::string shotError;
    // Ends on a quit, on the bot's last run or on the screenshot's answer, whichever comes first.
    // The picture is asked for on one frame only, and the loop goes on until the callback comes.
    for (long frame = 0; !engine::Application::QuitRequested() && !(bot && bot->Done()) && !shotTaken; ++frame) {
        if (wantsShot && frame == shotFrame)
            window.RequestScreenshot(options.screenshot, [&](bool ok, const std::string& error) {
                // Set for failure as well as success, so a picture that could not be written also
                // ends the loop; shotOk tells the two apart below.
                shotTaken = true;
                shotOk = ok;
                shotError = error;
            });
        host.RunFrame();
        if (bot) bot->AfterFrame();
    }
    // Comes after the loop however it ended, while the scene still exists.
    host.GetScene().NotifyAppQuit();
    if (bot) bot->PrintSummary();
    // Happens when the window is closed, or the bot finishes, before the chosen frame. The exit
    // code 1 lets a script notice that there is no picture.
    if (wantsShot && !shotTaken) {
        std::fprintf(stderr, "fortune-dash: the game ended before the screenshot was taken\n");
        return 1;
    }
    if (wantsShot && !shotOk) {
        std::fprintf(stderr, "fortune-dash: the screenshot was not written: %s\n", shotError.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// Returns 2 when the options, a path or the game data cannot be used, and 1 when the window or the
// game does not start or a promised screenshot is missing. The checks run before the window opens
// where they can, so a mistake in the command shows up without a window flashing by.
static int Main(int argc, char** argv) {
    // Warnings and errors by default; FD_LOG=info shows every line.
    const char* logLevel = std::getenv("FD_LOG");
    engine::Log::SetMinimumLevel(logLevel && std::string(logLevel) == "info" ? engine::LogLevel::Info
                                                                              : engine::LogLevel::Warning);
    // Leaves out argv[0], the program's name; Options::Parse would refuse it as an unknown option.
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef __EMSCRIPTEN__
    // In a page the address's query replaces the command line altogether.
    if (app::InPage()) args = app::PageArguments();
#endif
    std::string error;
    auto options = app::Options::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "fortune-dash: %s\n%s", error.c_str(), app::Options::Usage());
        return 2;
    }
    // Comes before the checks on how options fit together, so "--help --headless" prints the usage
    // and no complaint.
    if (options->help) {
        std::fputs(app::Options::Usage(), stdout);
        return 0;
    }
#ifdef FD_HAVE_INSPECTOR
    std::optional<inspector::InspectTarget> inspect;
    if (!options->inspect.empty()) {
        // Read now, so that a malformed target ends the program before a window is opened; it is
        // put to use once the inspector is attached.
        inspect = inspector::InspectTarget::Parse(options->inspect, &error);
        if (!inspect) {
            std::fprintf(stderr, "fortune-dash: --inspect %s, got '%s'\n", error.c_str(), options->inspect.c_str());
            return 2;
        }
    }
#else
    if (!options->inspect.empty()) {
        std::fprintf(stderr, "fortune-dash: --inspect: this build has no inspector\n");
        return 2;
    }
#endif
    // With neither bot nor commands a headless game would have no source of input. The choice
    // between RunControl and RunAutoplay further down relies on this check.
    if (options->headless && !options->autoplay && !options->control) {
        std::fprintf(stderr, "fortune-dash: headless, nothing would play the game: add --autoplay or --control\n");
        return 2;
    }
    // These two are only notices; the game starts all the same.
    if (options->autoplay && options->control)
        std::fprintf(stderr, "fortune-dash: --autoplay has no effect with --control (the commands drive the game)\n");
    else if (options->headless && options->autoplay && options->levels == 0)
        std::fprintf(stderr, "fortune-dash: the bot plays without end; add --levels N to stop after N runs\n");
#ifndef __EMSCRIPTEN__
    // (A page keeps its data in the browser's storage and says once when it cannot.)
    if (std::string why; !UsableDataFolder(options->dataDir, why)) {
        std::fprintf(stderr, "fortune-dash: %s\n", why.c_str());
        return 2;
    }
#endif

    automation::HostOptions host;
    host.assetsFolder = options->assetsDir;
    host.dataFolder = options->dataDir;
    host.seed = options->seed;
    host.cohort = options->cohort;
    host.screenWidth = options->width;
    host.screenHeight = options->height;
    host.lang = options->lang;
    host.ads = options->ads;
    host.dev = options->dev;
    host.watch = options->watch;
#ifdef __EMSCRIPTEN__
    // web/pre.js keeps /data in the browser's storage (in node it is memory).
    if (host.dataFolder.empty()) host.dataFolder = "/data";
#endif

    // Declared outside the try block and before the game, so it is destroyed after the game, whose
    // frame runner holds a reference to it.
    std::unique_ptr<engine::SdlGlBackend> window;
    if (!options->headless) {
        const bool shooting = !options->screenshot.empty();
        // Tested before play begins, so a bad path is not found out only when the picture is due.
        if (shooting && !engine::Screenshot::CanWrite(options->screenshot, error)) {
            std::fprintf(stderr, "fortune-dash: cannot write the screenshot: %s\n", error.c_str());
            return 2;
        }
        engine::SdlGlOptions settings;
        settings.width = options->width;
        settings.height = options->height;
        // Pictures come from a fixed clock, so a seed gives the same picture, and
        // need no display.
        settings.fixedClock = shooting;
        settings.allowOffscreen = shooting;
        settings.fitToDisplay = !shooting;
#ifdef FD_WEB_FONT_PATH
        settings.renderer.fontPath = FD_WEB_FONT_PATH;  // packed beside the assets
#endif
        // A font named in FD_FONT wins and is not tested for existence here. Next comes the path
        // already in the settings, if that file exists, and last the copy beside the assets.
        if (const char* font = std::getenv("FD_FONT"); font && *font) {
            settings.renderer.fontPath = font;
        } else if (!std::filesystem::exists(settings.renderer.fontPath)) {
            // An installed game carries its own copy of the font beside its assets.
            const std::filesystem::path assets =
                options->assetsDir.empty() ? engine::Paths::DefaultAssetsFolder() : std::filesystem::path(options->assetsDir);
            // For assets in /opt/game/assets this gives /opt/game/fonts/DejaVuSans.ttf. If that is
            // missing too, the path stays as it was, and the game warns later that it has no font.
            const std::filesystem::path own = assets.parent_path() / "fonts" / "DejaVuSans.ttf";
            if (std::filesystem::exists(own)) settings.renderer.fontPath = own.string();
        }
        window = engine::SdlGlBackend::Open(settings, error);
        if (!window) {
            std::fprintf(stderr, "fortune-dash: cannot open the game window: %s\n", error.c_str());
            return 1;
        }
        // The window's real size in pixels replaces the size asked for, as the two can differ, for
        // instance on a high-density display.
        host.screenWidth = window->DrawableWidth();
        host.screenHeight = window->DrawableHeight();
    }
#ifdef __EMSCRIPTEN__
    // From here on the browser drives the frames, and this function returns while the game goes
    // on. With --control, with --headless or in node the ordinary path below is taken.
    if (window && app::InPage() && !options->control) return app::RunInPage(host, std::move(window), *options);
#endif

    try {
        automation::GameHost game(host);
        if (!game.App()) return 1;
        if (window) {
            engine::SdlGlBackend& w = *window;
            // The inner hook is tested at each call and not once here, because RunWindow sets it
            // later, and only when a bot plays.
            w.feedInput = [&game] {
                if (game.Backend().feedInput) game.Backend().feedInput();
            };
            game.SetFrameRunner([&game, &w] { w.RunFrame(game.GetScene()); });
            if (!w.Renderer().DefaultFont())
                engine::Log::Warning("No font: the game goes on without text (set FD_FONT to a .ttf file)");
#ifdef FD_HAVE_INSPECTOR
            // The designers' inspector on F1; it goes before the scene and the window.
            std::string why;
            // Not having an inspector is only worth a warning, even when --inspect asked for a
            // node: the game then runs without it.
            std::unique_ptr<inspector::Inspector> inspector = inspector::Inspector::Attach(w, &why);
            if (!inspector)
                engine::Log::Warning("No inspector on F1: " + why);
            else if (inspect)
                inspector->Inspect(*inspect);
#endif
            // Tested first, so --control wins when --autoplay is given as well.
            if (options->control) return RunControl(game, &w);
            return RunWindow(game, w, *options);
        }
        // Without a window, no --control means --autoplay was given; the check on headless options
        // above has refused the rest.
        return options->control ? RunControl(game, nullptr) : RunAutoplay(game, options->levels, options->skill, options->report);
    } catch (const automation::UnknownCohort& e) {
        std::fprintf(stderr, "fortune-dash: %s\n", e.what());
        return 2;
    } catch (const engine::LoadError& e) {
        std::fprintf(stderr, "fortune-dash: the game data is broken:\n%s\n", e.what());
        return 2;
    }
}

int main(int argc, char** argv) {
    // Main has many returns; going through this one call gives a single place from which a page
    // hears of a failure.
    const int code = Main(argc, argv);
#ifdef __EMSCRIPTEN__
    if (code != 0) app::ReportFailure(code);
#endif
    return code;
}

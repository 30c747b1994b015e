/*
 * Runs the game in a browser page, where the browser calls back for each frame and no loop of our
 * own can wait. RunInPage fills the one static Page, joins window, game and bot, and hands
 * RunOneFrame to the browser. RunOneFrame advances the game until a quit, the bot's end or an
 * exception leads to Stop. News goes out through optional functions on the page's Module object,
 * and fd_ui_json lets the page read the same Page between frames.
 */
#ifdef __EMSCRIPTEN__

#include "WebMain.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "UrlQuery.h"
#include "automation/AutoPlayer.h"
#include "automation/UiInspector.h"
#include "engine/input/Input.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/serial/LoadError.h"

namespace app {

// What the frame callback works on; it lives as long as the page.
struct Page {
    // The order of these three matters: members are destroyed in reverse, so the bot goes before
    // the game it plays and the game before the window its frame runner refers to.
    std::unique_ptr<engine::SdlGlBackend> window;
    std::unique_ptr<automation::GameHost> game;
    std::unique_ptr<automation::AutoPlayer> bot;
    Options options;
    long frame = 0;
    // -1 means no screenshot, since frame starts at 0 and only grows.
    long shotFrame = -1;
    bool stopped = false;
};

Page& ThePage() {
    static Page page;
    return page;
}

namespace {

// The bot's summary is printed and flushed before the page is told, so a page that reads the
// output on that call finds the summary there. The stopped flag makes RunOneFrame do nothing if it
// is entered again.
void Stop(Page& page) {
    page.stopped = true;
    emscripten_cancel_main_loop();
    if (page.bot) page.bot->PrintSummary();
    std::cout.flush();
    EM_ASM({ if (Module.fdOnDone) Module.fdOnDone(); });
}

void RunOneFrame() {
    Page& page = ThePage();
    if (page.stopped) return;
    // Nothing may throw into the browser's frame callback: say what broke and stop.
    try {
        // Asked for before RunFrame, so that the request is already waiting when this frame runs.
        // The callback captures nothing and finds the path again through ThePage.
        if (page.frame == page.shotFrame)
            page.window->RequestScreenshot(page.options.screenshot, [](bool ok, const std::string& error) {
                EM_ASM({ if (Module.fdOnScreenshot) Module.fdOnScreenshot($0, UTF8ToString($1), UTF8ToString($2)); },
                       ok, ThePage().options.screenshot.c_str(), error.c_str());
            });
        page.game->RunFrame();
        if (page.bot) page.bot->AfterFrame();
        ++page.frame;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The game stopped: ") + e.what());
        Stop(page);
        return;
    }
    // The count has just gone up, so it equals 1 exactly once, after the first whole frame.
    if (page.frame == 1)
        EM_ASM({ if (Module.fdOnFirstFrame) Module.fdOnFirstFrame($0); }, page.window->FirstFrameSeconds());
    EM_ASM({ Module.fdFrames = $0; }, static_cast<double>(page.window->FramesDrawn()));
    if (engine::Application::QuitRequested() || (page.bot && page.bot->Done())) Stop(page);
}

}  // namespace

// The error text is flushed first, so that it is out before the page's handler runs.
void ReportFailure(int code) {
    std::fflush(stderr);
    EM_ASM({ if (Module.fdOnFailure) Module.fdOnFailure($0); }, code);
}

bool InPage() { return EM_ASM_INT({ return typeof window !== 'undefined' && typeof document !== 'undefined'; }) != 0; }

std::vector<std::string> PageArguments() {
    if (!InPage()) return {};
    // The length from JavaScript leaves out the closing zero byte, which stringToUTF8 does write,
    // hence the + 1. "?seed=7" needs 8 bytes here, and the resize below cuts the string back to
    // its 7.
    const int size = EM_ASM_INT({ return lengthBytesUTF8(window.location.search || '') + 1; });
    std::string search(static_cast<std::size_t>(size), '\0');
    EM_ASM({ stringToUTF8(window.location.search || '', $0, $1); }, search.data(), size);
    search.resize(static_cast<std::size_t>(size - 1));
    std::vector<std::string> ignored;
    std::vector<std::string> args = QueryToArguments(search, &ignored);
    for (const std::string& key : ignored) engine::Log::Warning("The page address's '" + key + "' is not a game option: ignored");
    return args;
}

// Returns 2 for an unknown cohort or broken game data, 1 when the game has no App, and 0 once the
// loop is set up. The options are copied and the window moved into the static Page, because the
// caller's own objects end when main returns while frames go on.
int RunInPage(const automation::HostOptions& host, std::unique_ptr<engine::SdlGlBackend> window,
              const Options& options) {
    Page& page = ThePage();
    page.options = options;
    page.window = std::move(window);
    engine::Application::SetUrlLauncher([](const std::string& url) {
        // A new tab, cut off from the game's page; null when the browser blocked it.
        return EM_ASM_INT({
                   var tab = window.open(UTF8ToString($0), '_blank');
                   if (!tab) return 0;
                   tab.opener = null;
                   return 1;
               }, url.c_str()) != 0;
    });
    try {
        page.game = std::make_unique<automation::GameHost>(host);
    } catch (const automation::UnknownCohort& e) {
        engine::Log::Error(e.what());
        return 2;
    } catch (const engine::LoadError& e) {
        engine::Log::Error(std::string("The game data is broken:\n") + e.what());
        return 2;
    }
    if (!page.game->App()) return 1;
    automation::GameHost& game = *page.game;
    engine::SdlGlBackend& w = *page.window;
    if (options.autoplay) {
        page.bot = std::make_unique<automation::AutoPlayer>(game, options.levels, std::cout);
        page.bot->SetSkill(options.skill);
        // The raw pointer is enough because the Page owns the bot and does not replace it.
        game.Backend().feedInput = [b = page.bot.get()] { b->FeedInput(); };
    }
    // The hook is looked up at each call, as it is empty when no bot plays.
    w.feedInput = [&game] {
        if (game.Backend().feedInput) game.Backend().feedInput();
    };
    game.SetFrameRunner([&game, &w] { w.RunFrame(game.GetScene()); });
    if (!w.Renderer().DefaultFont()) engine::Log::Warning("No font: the game goes on without text");
    // Turns seconds into a frame number at the fixed frame length; 0 seconds gives frame 0, the
    // first one.
    if (!options.screenshot.empty())
        page.shotFrame = std::lround(options.screenshotAfter / engine::SdlGlBackend::kFixedFrameSeconds);
    // 0: at the display's rate (requestAnimationFrame); main returns now.
    emscripten_set_main_loop(RunOneFrame, 0, false);
    return 0;
}

}  // namespace app

// What the page's test reads to tap as a person would: the game's state, the
// menus shown and the buttons on screen, their centres as fractions of the
// canvas from its top left. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* fd_ui_json() {
    static std::string text;
    app::Page& page = app::ThePage();
    nlohmann::json ui = nlohmann::json::object();
    // Until the game exists the answer is an empty object, so a page may ask early.
    if (page.game) {
        nlohmann::json buttons = nlohmann::json::array();
        const float w = static_cast<float>(engine::Input::ScreenWidth());
        const float h = static_cast<float>(engine::Input::ScreenHeight());
        // Button centres count upwards from the bottom, so y is turned over: with a height of 960,
        // a centre at 240 gives 1 - 0.25 = 0.75 from the top.
        for (const automation::VisibleButton& b : automation::UiInspector::VisibleButtons(page.game->GetScene()))
            buttons.push_back({{"path", b.path}, {"label", b.label}, {"interactable", b.interactable},
                               {"calls", b.calls}, {"x", b.centre.x / w}, {"y", 1.0f - b.centre.y / h}});
        ui["state"] = page.game->StateName();
        ui["menus"] = page.game->ShownMenus();
        ui["buttons"] = std::move(buttons);
        ui["frames"] = page.frame;
    }
    // Bytes that are not valid UTF-8 are replaced; with the default handler dump would throw, here
    // straight into the page's call.
    text = ui.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.c_str();
}

#endif

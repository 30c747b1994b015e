// fortune-dash: the game. --headless runs without a window or audio device
// on a fixed 60 Hz clock, as fast as the machine goes; --autoplay lets the
// built-in bot play; --control takes JSON-line commands on standard input.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "Options.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/serial/LoadError.h"
#include "game/automation/AutoPlayer.h"
#include "game/automation/ControlSession.h"
#include "game/automation/GameHost.h"

namespace {

int RunControl(game::GameHost& host) {
    game::ControlSession session(host);
    std::string line;
    while (!session.QuitRequested() && std::getline(std::cin, line)) {
        if (line.empty()) continue;
        std::cout << session.Handle(line) << std::endl;
    }
    return 0;
}

int RunAutoplay(game::GameHost& host, int levels) {
    game::AutoPlayer bot(host, levels, std::cout);
    host.Backend().feedInput = [&bot] { bot.FeedInput(); };
    while (!bot.Done() && !engine::Application::QuitRequested()) {
        host.RunFrame();
        bot.AfterFrame();
    }
    bot.PrintSummary();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::Options::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "fortune-dash: %s\n%s", error.c_str(), app::Options::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(app::Options::Usage(), stdout);
        return 0;
    }
    if (!options->headless) engine::Log::Warning("This build has no window yet: running headless");
    if (!options->autoplay && !options->control) {
        std::fprintf(stderr, "fortune-dash: headless, nothing would play the game: add --autoplay or --control\n");
        return 2;
    }

    game::HostOptions host;
    host.assetsFolder = options->assetsDir;
    host.dataFolder = options->dataDir;
    host.seed = options->seed;
    host.cohort = options->cohort;
    try {
        game::GameHost game(host);
        if (!game.App()) return 1;
        return options->control ? RunControl(game) : RunAutoplay(game, options->levels);
    } catch (const engine::LoadError& e) {
        std::fprintf(stderr, "fortune-dash: the game data is broken:\n%s\n", e.what());
        return 2;
    }
}

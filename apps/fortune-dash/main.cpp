// fortune-dash: the game. Windowed by default; --headless runs without a
// window or audio device on a fixed 60 Hz clock, as fast as the machine goes.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "Options.h"
#include "engine/EngineTypes.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/serial/TypeRegistry.h"
#include "toolkit/ToolkitTypes.h"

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
    if (!options->dataDir.empty()) engine::Paths::SetDataFolder(options->dataDir);
    if (!options->assetsDir.empty()) engine::Paths::SetAssetsFolder(options->assetsDir);

    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    engine::RegisterEngineTypes(registry);
    toolkit::RegisterToolkitTypes(registry);

    engine::Log::Error("The game scene is not part of this build yet");
    return 1;
}

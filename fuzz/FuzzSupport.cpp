/*
 * Builds the fixtures that the fuzz targets share: an asset database and a whole game, each made
 * on the first call and reused for the rest of the process. Both silence the log below exceptions.
 */
#include "FuzzSupport.h"

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "automation/GameHost.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "game/GameTypes.h"

namespace fuzz {

namespace {
void Quiet() { engine::Log::SetMinimumLevel(engine::LogLevel::Exception); }
}  // namespace

engine::AssetDatabase& GameAssets() {
    static engine::AssetDatabase* db = [] {
        Quiet();
        game::RegisterAllTypes(engine::TypeRegistry::Instance());
        // Held by a raw pointer and never deleted, so no destructor runs for it at exit.
        return new engine::AssetDatabase(std::filesystem::path(FD_SOURCE_DIR) / "assets");
    }();
    return *db;
}

void UseScratchDataFolder() {
    static const std::filesystem::path folder = [] {
        // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds
        // the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "fd-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        return std::filesystem::path(pattern);
    }();
    Quiet();
    engine::Paths::SetDataFolder(folder);
}

automation::GameHost* Game() {
    UseScratchDataFolder();
    automation::HostOptions options;
    options.assetsFolder = std::filesystem::path(FD_SOURCE_DIR) / "assets";
    // Read back after UseScratchDataFolder has set it; the other order would give the host the
    // earlier folder.
    options.dataFolder = engine::Paths::DataFolder();
    options.seed = 1;
    options.cohort = "";
    static automation::GameHost host(options);
    return &host;
}

}  // namespace fuzz

#include "engine/platform/Paths.h"

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/platform/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolderName = "fortune-dash";

struct PathState {
    std::optional<fs::path> dataFolder;
    bool dataFolderReady = false;
    std::optional<fs::path> assetsFolder;
};

PathState& State() {
    static PathState state;
    return state;
}

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

fs::path Paths::DefaultDataFolder() {
    // Relative values of XDG_DATA_HOME are invalid by its own rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / kAppFolderName;
    fs::path home = HomeFolder();
    if (home.empty()) return fs::current_path() / (std::string(kAppFolderName) + "-data");
    return home / ".local" / "share" / kAppFolderName;
}

const fs::path& Paths::DataFolder() {
    PathState& state = State();
    if (!state.dataFolder) state.dataFolder = DefaultDataFolder();
    if (!state.dataFolderReady) {
        // Tried once per setting: a folder we cannot create shows up as write
        // errors naming it, no need to repeat this line every frame.
        state.dataFolderReady = true;
        std::error_code ec;
        fs::create_directories(*state.dataFolder, ec);
        if (ec) Log::Error("Cannot create the data folder " + state.dataFolder->string() + ": " + ec.message());
    }
    return *state.dataFolder;
}

void Paths::SetDataFolder(const fs::path& folder) {
    State().dataFolder = folder;
    State().dataFolderReady = false;
}

fs::path Paths::DataFile(std::string_view name) { return DataFolder() / fs::path(name); }

fs::path Paths::DefaultAssetsFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Installed: <prefix>/bin/fortune-dash and <prefix>/share/fortune-dash/assets.
        const fs::path installed = exe.parent_path().parent_path() / "share" / "fortune-dash" / "assets";
        if (IsFolder(installed)) return installed;
        // build/<preset>/<dir>/program sits three levels under the source tree.
        fs::path folder = exe.parent_path();
        for (int depth = 0; depth < 5 && !folder.empty(); ++depth) {
            if (IsFolder(folder / "assets")) return folder / "assets";
            if (folder == folder.root_path()) break;
            folder = folder.parent_path();
        }
    }
#ifdef FD_SOURCE_ASSETS
    // A build outside the source tree still finds the tree it was built from.
    if (IsFolder(FD_SOURCE_ASSETS)) return FD_SOURCE_ASSETS;
#endif
    return fs::current_path(ec) / "assets";
}

const fs::path& Paths::AssetsFolder() {
    PathState& state = State();
    if (!state.assetsFolder) state.assetsFolder = DefaultAssetsFolder();
    return *state.assetsFolder;
}

void Paths::SetAssetsFolder(const fs::path& folder) { State().assetsFolder = folder; }

fs::path Paths::ImageFile(const fs::path& root, const std::string& path) {
    if (path.empty()) return {};
    for (const fs::path& candidate : {root / (path + ".png"), root / (path + ".jpg"), root / path}) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

void Paths::Reset() { State() = PathState{}; }

}  // namespace engine

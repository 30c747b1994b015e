#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Where the game keeps its files: the persistent data folder (save file,
// preferences, analytics log) and the read-only assets folder.
class Paths {
public:
    // The persistent data folder, created the first time it is asked for.
    // Set by the app from --data-dir; otherwise DefaultDataFolder().
    static const std::filesystem::path& DataFolder();
    static void SetDataFolder(const std::filesystem::path& folder);
    // A file inside the data folder.
    static std::filesystem::path DataFile(std::string_view name);

    // $XDG_DATA_HOME/fortune-dash, else ~/.local/share/fortune-dash.
    static std::filesystem::path DefaultDataFolder();

    // The designers' data. Set by the app from --assets; otherwise the first
    // "assets" folder found next to the executable or above it, then in the
    // working folder.
    static const std::filesystem::path& AssetsFolder();
    static void SetAssetsFolder(const std::filesystem::path& folder);
    static std::filesystem::path DefaultAssetsFolder();

    // The file of a picture that assets name by its path without extension
    // (ui/icons/coin): <path>.png, else <path>.jpg (the browser build ships
    // opaque pictures as JPEG), else <path> as written. Empty when none is a
    // regular file under root.
    static std::filesystem::path ImageFile(const std::filesystem::path& root, const std::string& path);

    // Forgets both settings (tests).
    static void Reset();
};

}  // namespace engine

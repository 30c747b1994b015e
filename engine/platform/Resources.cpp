/*
 * Looks up a named file under the assets folder's resources directory and returns its text or
 * parsed JSON. LoadJson builds on LoadText, which checks the name, tries the suffixes in turn and
 * then reads the file; a failure at any of these steps ends in nullopt.
 */
#include "engine/platform/Resources.h"

#include <filesystem>

#include "engine/platform/FileIO.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A leading slash is refused because joining an absolute path would discard the base folder. ".."
// is matched per path component, so "a/../b" is refused while "a..b" is allowed.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    for (const fs::path& part : fs::path(name))
        if (part == "..") return false;
    return true;
}

std::optional<fs::path> Find(std::string_view name) {
    fs::path base = Paths::AssetsFolder() / "resources";
    for (const char* suffix : {".json", ".txt", ""}) {
        fs::path candidate = base / (std::string(name) + suffix);
        // With an error code, a failed query counts as no match instead of throwing.
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view name) {
    if (!IsSafeName(name)) {
        Log::Warning("Refusing to load the resource \"" + std::string(name) + "\": not a name under resources/");
        return std::nullopt;
    }
    std::optional<fs::path> path = Find(name);
    if (!path) return std::nullopt;
    ReadError error;
    std::optional<std::string> text = FileIO::ReadAll(*path, &error);
    if (!text) Log::Error(error.message);
    return text;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view name) {
    std::optional<std::string> text = LoadText(name);
    if (!text) return std::nullopt;
    nlohmann::json value = nlohmann::json::parse(*text, nullptr, false);
    // Only a parse failure is discarded; a file containing just null is valid and returns a JSON
    // null, not nullopt.
    if (value.is_discarded()) {
        Log::Error("Resource " + std::string(name) + " is not valid JSON");
        return std::nullopt;
    }
    return value;
}

}  // namespace engine

#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Resources loaded by name from the assets folder's resources/ folder:
// LoadText("Version") reads assets/resources/Version.json (or Version.txt, or
// a file of exactly that name).
class Resources {
public:
    // nullopt when there is no such resource (not logged) or it cannot be read
    // (logged). Names that leave the resources folder are refused.
    static std::optional<std::string> LoadText(std::string_view name);
    // LoadText, then parsed; a parse error is logged with the file's name.
    static std::optional<nlohmann::json> LoadJson(std::string_view name);
};

}  // namespace engine

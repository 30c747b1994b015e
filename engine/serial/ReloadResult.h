#pragma once

#include <string>

namespace engine {

// What reloading one asset file did.
struct ReloadResult {
    std::string path;   // the asset path, without .json
    bool ok = false;
    std::string error;  // when not ok: the load error, naming the file and the field
    std::string note;   // when ok: what changed, for the log and the tools
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace toolkit {

// Where a tester's build finds the debug panel's password: only its setting
// text (see PasswordHash), never the password itself, and never in the game's
// data or the repository.
struct DebugPasswordSetting {
    static constexpr const char* EnvVar = "FD_DEBUG_PASSWORD_HASH";
    static constexpr const char* FileName = "debug-password";  // in the data folder (engine::Paths::DataFile)
    // A setting is one short line; anything bigger is not one.
    static constexpr std::size_t MaxFileSize = 4096;

    // The environment variable first (when set and not empty), then the file:
    // its first line, trimmed. nullopt with `why` when neither is set, the file
    // cannot be read or is not a regular file, or the text is malformed. Logs
    // nothing: the caller decides what a missing setting means. `why` names the
    // source and the reason, never the setting's text. `notSet` tells the
    // usual case of a player's build (nothing set at all) from a broken setting.
    static std::optional<std::string> Load(std::string* why = nullptr, bool* notSet = nullptr);
};

}  // namespace toolkit

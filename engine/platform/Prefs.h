#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Stored preferences: small values by key that outlive the session. Kept in
// memory and written to prefs.json in the data folder by Save(). Loaded at
// first use; a damaged file is logged and replaced by an empty set.
class Prefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every value out atomically; false (and logged) on failure.
    static bool Save();

    // The file the values live in: prefs.json in the data folder.
    static std::filesystem::path FilePath();

    // Drops the values in memory without saving; the next use loads the file
    // again from the current data folder (tests, and a change of data folder).
    static void ResetForTests();
};

}  // namespace engine

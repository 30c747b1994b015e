/*
 * Keeps integers and strings in an in-memory map backed by a JSON file. Reads and writes of values
 * go through Loaded(), which fills the map from disk on first use. Setters and deletions touch
 * only the map, so changes are lost unless Save() writes the whole map back.
 */
#include "engine/platform/Prefs.h"

#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/platform/FileIO.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {

namespace {

using Value = std::variant<int, std::string>;

struct PrefsState {
    bool loaded = false;
    // Fixed at load time: Save() writes here even if the data folder has been changed since.
    std::filesystem::path file;
    // std::less<> lets find() take a string_view without building a std::string.
    std::map<std::string, Value, std::less<>> values;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// The parser stores non-negative integers as unsigned, and is_number_integer() is true for those
// too, so the unsigned case is tested first. 2147483647 is accepted, 2147483648 gives nullopt, and
// so does 3.0, which is a float.
std::optional<int> AsInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(number);
    } else if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return static_cast<int>(number);
    }
    return std::nullopt;
}

// The file is outside input: anything that is not an object of integers and
// strings is dropped, never trusted.
void Load(PrefsState& state) {
    // Set before reading, so a missing or damaged file is not read and reported again on every
    // access.
    state.loaded = true;
    state.file = Prefs::FilePath();
    state.values.clear();

    ReadError error;
    std::optional<std::string> text = FileIO::ReadAll(state.file, &error);
    if (!text) {
        // A missing file is normal before the first save and is not logged.
        if (error.status != ReadStatus::Missing)
            Log::Warning(error.message + "; starting with empty preferences");
        return;
    }
    // The false turns exceptions off: malformed text yields a discarded value, which fails the
    // is_object() test below.
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (!root.is_object()) {
        Log::Warning("Preferences file " + state.file.string() +
                     " is damaged; starting with empty preferences");
        return;
    }
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            state.values[key] = value.get<std::string>();
        } else if (std::optional<int> number = AsInt(value)) {
            state.values[key] = *number;
        } else {
            Log::Warning("Preferences file " + state.file.string() + ": ignoring the value of \"" + key +
                         "\" (expected a 32-bit integer or a string)");
        }
    }
}

PrefsState& Loaded() {
    PrefsState& state = State();
    if (!state.loaded) Load(state);
    return state;
}

// The pointer survives insertions, since map nodes do not move, but not erasing that key, clearing
// the map or reloading it.
const Value* Find(std::string_view key) {
    PrefsState& state = Loaded();
    auto it = state.values.find(key);
    return it == state.values.end() ? nullptr : &it->second;
}

}  // namespace

std::filesystem::path Prefs::FilePath() { return Paths::DataFile("prefs.json"); }

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const Value* value = Find(key);
    // A value of the other type counts as absent: GetInt on a key holding a string returns the
    // default, although HasKey is true.
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : defaultValue;
}

// Replaces any earlier value, including one that was a string.
void Prefs::SetInt(std::string_view key, int value) { Loaded().values.insert_or_assign(std::string(key), value); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const Value* value = Find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Loaded().values.insert_or_assign(std::string(key), std::string(value));
}

bool Prefs::HasKey(std::string_view key) { return Find(key) != nullptr; }

void Prefs::DeleteKey(std::string_view key) {
    PrefsState& state = Loaded();
    if (auto it = state.values.find(key); it != state.values.end()) state.values.erase(it);
}

void Prefs::DeleteAll() { Loaded().values.clear(); }

bool Prefs::Save() {
    PrefsState& state = Loaded();
    // Made an object explicitly so that an empty map is written as {}. A default json value would
    // be written as null, which Load rejects as damaged.
    nlohmann::json root = nlohmann::json::object();
    // The capture gives key a name of its own because structured bindings cannot be captured
    // directly before C++20.
    for (const auto& [key, value] : state.values)
        std::visit([&root, &key = key](const auto& v) { root[key] = v; }, value);
    // Keys and strings come from code and may hold any bytes; never let a bad
    // sequence stop the write.
    std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    return FileIO::WriteAtomic(state.file, text);
}

void Prefs::ResetForTests() { State() = PrefsState{}; }

}  // namespace engine

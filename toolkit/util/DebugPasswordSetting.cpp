/*
 * Fetches the stored password hash text from the environment or a file and checks its form before
 * handing it out. Load picks the source, FirstLineTrimmed cuts the text down, and Checked has
 * PasswordHash judge it. Failures come back as nullopt, with the reason written to why when the
 * caller passed one.
 */
#include "toolkit/util/DebugPasswordSetting.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"
#include "toolkit/util/PasswordHash.h"

namespace toolkit {

namespace {

// The first line without surrounding blanks; an editor's byte-order mark and
// Windows line ends are common in a file a tester wrote by hand.
std::string FirstLineTrimmed(std::string_view text) {
    // The mark goes first because it is not among the blanks, so it would otherwise stay glued to
    // the setting.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Cutting before trimming means that only line one counts: "  abc \r\nxyz" gives "abc", while
    // a blank first line gives an empty result even if the next line has text.
    text = text.substr(0, text.find('\n'));
    constexpr std::string_view blanks = " \t\r\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

std::optional<std::string> Fail(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

std::optional<std::string> Checked(std::string setting, const std::string& source, std::string* why) {
    if (setting.empty()) return Fail(why, "the debug password setting in " + source + " is empty");
    std::string reason;
    if (!PasswordHash::IsWellFormed(setting, &reason)) {
        return Fail(why, "the debug password setting in " + source + " is malformed: " + reason);
    }
    return setting;
}

// Through the engine's reader: regular files only, opened without blocking (a
// pipe put in its place cannot hang the game), never more than the limit.
std::optional<std::string> ReadSettingFile(const std::string& path, bool* missing, std::string* why) {
    engine::ReadError error;
    std::optional<std::string> text = engine::FileIO::ReadAll(path, &error, DebugPasswordSetting::MaxFileSize);
    if (text) return text;
    std::error_code ec;
    switch (error.status) {
        case engine::ReadStatus::Missing:
            *missing = true;
            // Leaves why untouched, since Load knows that the variable was not set either and
            // words the message.
            return std::nullopt;
        case engine::ReadStatus::NotAFile:
            return Fail(why, "the debug password file " + path + " is not a regular file");
        case engine::ReadStatus::TooLarge:
            return Fail(why, "the debug password file " + path + " is larger than " +
                                 std::to_string(DebugPasswordSetting::MaxFileSize) + " bytes");
        default:
            // With an error_code, is_directory returns false instead of throwing when the path
            // cannot be examined.
            if (std::filesystem::is_directory(path, ec))
                return Fail(why, "the debug password file " + path + " is not a regular file");
            return Fail(why, "cannot read the debug password file (" + error.message + ")");
    }
}

}  // namespace

std::optional<std::string> DebugPasswordSetting::Load(std::string* why, bool* notSet) {
    if (notSet) *notSet = false;
    // A variable holding only blanks still counts as set: it trims to nothing, Checked reports it
    // empty, and the file is not tried. A malformed value does not fall back to the file either.
    if (const char* value = std::getenv(EnvVar); value && *value) {
        return Checked(FirstLineTrimmed(value), EnvVar, why);
    }
    const std::string path = engine::Paths::DataFile(FileName).string();
    bool missing = false;
    std::optional<std::string> text = ReadSettingFile(path, &missing, why);
    if (missing) {
        if (notSet) *notSet = true;
        return Fail(why, std::string("no debug password setting: ") + EnvVar + " is not set and " + path +
                             " does not exist");
    }
    if (!text) return std::nullopt;
    return Checked(FirstLineTrimmed(*text), path, why);
}

}  // namespace toolkit

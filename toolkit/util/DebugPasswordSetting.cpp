#include "toolkit/util/DebugPasswordSetting.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/Paths.h"
#include "toolkit/util/PasswordHash.h"

namespace toolkit {

namespace {

// The first line without surrounding blanks; an editor's byte-order mark and
// Windows line ends are common in a file a tester wrote by hand.
std::string FirstLineTrimmed(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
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

// Opened before it is looked at, so that what is checked is what is read; non
// blocking so that a pipe put in its place cannot hang the game.
std::optional<std::string> ReadSettingFile(const std::string& path, bool* missing, std::string* why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            *missing = true;
            return std::nullopt;
        }
        return Fail(why, "cannot read the debug password file " + path + ": " + std::strerror(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return Fail(why, "cannot read the debug password file " + path + ": " + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) return Fail(why, "the debug password file " + path + " is not a regular file");
    const std::string tooLarge =
        "the debug password file " + path + " is larger than " + std::to_string(DebugPasswordSetting::MaxFileSize) +
        " bytes";
    if (static_cast<std::size_t>(info.st_size) > DebugPasswordSetting::MaxFileSize) return Fail(why, tooLarge);
    // One byte more than allowed tells a file that grew since fstat.
    std::string text(DebugPasswordSetting::MaxFileSize + 1, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        const ssize_t got = ::read(fd, text.data() + size, text.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Fail(why, "cannot read the debug password file " + path + ": " + std::strerror(errno));
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
    }
    if (size > DebugPasswordSetting::MaxFileSize) return Fail(why, tooLarge);
    text.resize(size);
    return text;
}

}  // namespace

std::optional<std::string> DebugPasswordSetting::Load(std::string* why, bool* notSet) {
    if (notSet) *notSet = false;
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

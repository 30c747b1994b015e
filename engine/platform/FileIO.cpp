/*
 * Reads whole files with a size limit and replaces files so that a reader meets either the old or
 * the new content. A write goes to a temporary file beside the final target, is flushed, and only
 * then renamed over it; the optional backup is taken just before that rename. System calls report
 * through errno, so helpers and callers save it before any later call can overwrite it. Reading
 * reports failure to the caller, while the writing side logs its own.
 */
#include "engine/platform/FileIO.h"

#include <cerrno>
#include <cstdint>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <random>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string Failure(std::string_view what, const fs::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + ErrnoText(error);
}

// A write may take only part of the data: if 4 of 10 bytes go out, the loop continues with the
// other 6. On failure errno is left for the caller.
bool WriteFully(int fd, std::string_view text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; without it a power cut can bring back the
// old directory entry.
bool SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    // The caller reports errno, and close could overwrite it.
    int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

// Where a write of `path` lands: the final target of a chain of symbolic
// links (dangling ones included), so that the links stay links.
fs::path FollowLinks(fs::path path, std::string& why) {
    // The limit ends cycles such as a -> b -> a.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        // False for a missing path too, so a dangling link resolves to the name it points at and
        // the write creates that file.
        if (!fs::is_symlink(path, ec)) return path;
        fs::path to = fs::read_symlink(path, ec);
        if (ec) {
            why = "cannot follow the link (" + ec.message() + ")";
            return {};
        }
        // A relative target counts from the link's own folder: /data/save -> v2/save becomes
        // /data/v2/save.
        path = to.is_absolute() ? to : path.parent_path() / to;
        if (path.filename().empty()) {
            why = "the link does not lead to a file name";
            return {};
        }
    }
    why = "too many levels of links";
    return {};
}

std::string RandomSuffix() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 generator{std::random_device{}()};
    // Both bounds are inclusive. The array has 62 characters plus the terminator, so sizeof is 63
    // and the last index is 61.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
    std::string out(6, 'X');
    for (char& c : out) c = kChars[pick(generator)];
    return out;
}

// A hard link is instant and cannot half-fail; a copy is the fallback where
// links are refused (another file system, file systems without them).
void KeepBackup(const fs::path& current, const fs::path& backup) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;  // nothing to keep
    const std::string temp = backup.string() + ".tmp-" + RandomSuffix();
    // link() refuses an existing name, so it cannot replace an older backup directly; linking to a
    // fresh name and renaming does. The backup keeps the old bytes because WriteAtomic later puts
    // a different file under the current name instead of changing this one.
    if (::link(current.c_str(), temp.c_str()) == 0) {
        if (::rename(temp.c_str(), backup.c_str()) == 0) return;
        Log::Warning(Failure("Cannot keep the previous version as", backup, errno));
        ::unlink(temp.c_str());
        return;
    }
    ReadError error;
    std::optional<std::string> text = FileIO::ReadAll(current, &error);
    if (!text) {
        Log::Warning("Cannot keep the previous version as " + backup.string() + ": " + error.message);
        return;
    }
    // No backup is passed, so this cannot recurse into KeepBackup. Failures are logged in there
    // and do not stop the outer write.
    FileIO::WriteAtomic(backup, *text);
}

}  // namespace

std::optional<std::string> FileIO::ReadAll(const fs::path& path, ReadError* error, std::size_t maxBytes) {
    auto fail = [&](ReadStatus status, std::string message) -> std::optional<std::string> {
        if (error) {
            error->status = status;
            error->message = std::move(message);
        }
        return std::nullopt;
    };
    auto failErrno = [&](int code) {
        return fail(code == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable, Failure("Cannot read", path, code));
    };
    // Without O_NONBLOCK a pipe in the file's place would wait for a writer for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return failErrno(errno);
    // Examines the opened descriptor, not the path, so the checks and the reads concern the same
    // file even if the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        int code = errno;
        ::close(fd);
        return failErrno(code);
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        return failErrno(EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(ReadStatus::NotAFile, "Cannot read " + path.string() + ": not a regular file");
    }
    const std::string tooLarge = "Cannot read " + path.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
    // Refuses before reading anything. Exactly maxBytes is still accepted: with a limit of 10, a
    // file of 10 bytes passes and one of 11 does not.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return fail(ReadStatus::TooLarge, tooLarge);
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    // The size can grow while we read (a file still being written): stop past the limit.
    while (text.size() <= maxBytes) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            int code = errno;
            ::close(fd);
            return failErrno(code);
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    // Reached with too much text only if the file grew after the size check; the overshoot is at
    // most one buffer.
    if (text.size() > maxBytes) return fail(ReadStatus::TooLarge, tooLarge);
    // Clears what an earlier failure may have left in a reused ReadError.
    if (error) *error = ReadError{};
    return text;
}

bool FileIO::WriteAtomic(const fs::path& linkOrFile, std::string_view text, const fs::path& backup) {
    if (linkOrFile.filename().empty()) {
        Log::Error("Cannot write " + linkOrFile.string() + ": not a file name");
        return false;
    }
    std::string why;
    const fs::path path = FollowLinks(linkOrFile, why);
    if (path.empty()) {
        Log::Error("Cannot write " + linkOrFile.string() + ": " + why + "; the previous file is kept");
        return false;
    }
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";

    // mkstemp replaces the six X in place, hence the writable, terminated buffer. The file must
    // share the target's folder because rename cannot cross file systems.
    std::string pattern = path.string() + ".tmp-XXXXXX";
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');
    int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        Log::Error(Failure("Cannot write", path, errno) + " (temporary file not created)");
        return false;
    }
    const fs::path temp(tempName.data());
    // A replaced file keeps its permissions; a new one stays private to the user.
    struct stat previous {};
    // The mask drops the file type bits: mode 0100644 becomes 0644.
    if (::stat(path.c_str(), &previous) == 0 && S_ISREG(previous.st_mode)) ::fchmod(fd, previous.st_mode & 07777);

    // Names the first step that failed; while it is empty, all is well and the next step may run.
    std::string stage;
    // The data must be on disk before the rename, or a power cut could leave the new name with
    // incomplete content.
    if (!WriteFully(fd, text)) stage = "writing";
    else if (::fsync(fd) != 0) stage = "flushing";
    // Saved before close can change errno. The descriptor is closed in either case, but a close
    // error counts only if nothing failed earlier.
    int error = errno;
    if (::close(fd) != 0 && stage.empty()) {
        stage = "closing";
        error = errno;
    }
    // The previous version goes to the backup before anything replaces it.
    if (stage.empty() && !backup.empty()) KeepBackup(path, backup);
    if (stage.empty() && ::rename(temp.c_str(), path.c_str()) != 0) {
        stage = "replacing";
        error = errno;
    }
    if (!stage.empty()) {
        ::unlink(temp.c_str());
        Log::Error(Failure("Cannot write", path, error) + " (while " + stage + "); the previous file is kept");
        return false;
    }
    // The new file is in place; only its durability across a power cut is in doubt.
    if (!SyncFolder(folder)) Log::Warning(Failure("Cannot flush the folder of", path, errno));
    return true;
}

bool FileIO::Exists(const fs::path& path) {
    std::error_code ec;
    // The error_code overload returns false instead of throwing when the path cannot be examined.
    // A dangling link also counts as absent.
    return fs::exists(path, ec);
}

bool FileIO::Delete(const fs::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Log::Error(Failure("Cannot delete", path, errno));
    return false;
}

// Fails between different file systems, with no fallback to copying.
bool FileIO::Rename(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    Log::Error(Failure("Cannot rename " + from.string() + " to", to, errno));
    return false;
}

// Holds the whole file in memory and uses the default read limit, so a source above 64 MiB is
// refused.
bool FileIO::Copy(const fs::path& from, const fs::path& to) {
    ReadError error;
    std::optional<std::string> text = ReadAll(from, &error);
    if (!text) {
        Log::Error("Cannot copy to " + to.string() + ": " + error.message);
        return false;
    }
    return WriteAtomic(to, *text);
}

bool FileIO::CreateFolders(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Log::Error("Cannot create the folder " + folder.string() + ": " + ec.message());
        return false;
    }
    return true;
}

// Call it only while no write of `path` is under way, since a live temporary file matches as well.
// Leftovers of a backup carry the backup's name and need a call with that path.
int FileIO::RemoveStaleTemporaries(const fs::path& path) {
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const std::string prefix = path.filename().string() + ".tmp-";
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For save.json the prefix has 14 characters, so only names of 20 go on, such as
        // save.json.tmp-a1B2c3.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool ours = true;
        for (std::size_t i = prefix.size(); i < name.size(); ++i)
            ours = ours && std::isalnum(static_cast<unsigned char>(name[i]));
        struct stat info {};
        // lstat looks at the entry itself, so a symbolic link with a matching name is left alone.
        if (!ours || ::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace engine

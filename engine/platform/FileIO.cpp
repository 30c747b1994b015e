#include "engine/platform/FileIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string Failure(std::string_view what, const fs::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + ErrnoText(error);
}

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
    int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

}  // namespace

std::optional<std::string> FileIO::ReadAll(const fs::path& path, ReadError* error) {
    auto fail = [&](int code) -> std::optional<std::string> {
        if (error) {
            error->status = code == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
            error->message = Failure("Cannot read", path, code);
        }
        return std::nullopt;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            int code = errno;
            ::close(fd);
            return fail(code);
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    if (error) *error = ReadError{};
    return text;
}

bool FileIO::WriteAtomic(const fs::path& path, std::string_view text) {
    if (path.filename().empty()) {
        Log::Error("Cannot write " + path.string() + ": not a file name");
        return false;
    }
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";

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
    if (::stat(path.c_str(), &previous) == 0 && S_ISREG(previous.st_mode)) ::fchmod(fd, previous.st_mode & 07777);

    std::string stage;
    if (!WriteFully(fd, text)) stage = "writing";
    else if (::fsync(fd) != 0) stage = "flushing";
    int error = errno;
    if (::close(fd) != 0 && stage.empty()) {
        stage = "closing";
        error = errno;
    }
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
    return fs::exists(path, ec);
}

bool FileIO::Delete(const fs::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Log::Error(Failure("Cannot delete", path, errno));
    return false;
}

bool FileIO::Rename(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    Log::Error(Failure("Cannot rename " + from.string() + " to", to, errno));
    return false;
}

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

}  // namespace engine

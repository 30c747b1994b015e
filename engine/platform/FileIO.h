#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class ReadStatus {
    Ok,
    Missing,     // no such file: a first run, nothing is wrong
    Unreadable,  // the file is there but could not be read (permission, I/O, a folder)
    NotAFile,    // a pipe, a device, a socket (or a link to one): never read, never waited on
    TooLarge,    // more bytes than the caller accepts
};

struct ReadError {
    ReadStatus status = ReadStatus::Ok;
    std::string message;  // names the path and the system's reason
};

// Whole-file reads and writes for the data folder. Writes are atomic: a reader
// (or a crash) sees either the previous file or the new one, never a mix.
class FileIO {
public:
    static constexpr std::size_t kDefaultReadLimit = 64u << 20;

    // The whole of a regular file (a link to one is followed), or nullopt;
    // `error` says why. Opens without blocking, so a pipe in the file's place
    // never stalls the game, and stops past `maxBytes`. Logs nothing: a
    // missing file is routine and the caller knows what the file means.
    static std::optional<std::string> ReadAll(const std::filesystem::path& path, ReadError* error = nullptr,
                                              std::size_t maxBytes = kDefaultReadLimit);

    // Writes `text` to a temporary file in the same folder, flushes it to disk,
    // renames it over `path` and flushes the folder. On failure logs an error
    // naming the path, removes the temporary file and leaves any previous file
    // untouched. A `path` that is a symbolic link is written through: the
    // link's target is replaced and the link stays.
    // With a `backup` path, the file being replaced is first linked (or
    // copied) there, so the previous version survives the new one; a backup
    // that cannot be made is logged and the write goes on.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view text,
                            const std::filesystem::path& backup = {});

    // Removes "<name>.tmp-XXXXXX" files that writes of `path` left behind
    // when the process was killed mid-write; returns how many went.
    static int RemoveStaleTemporaries(const std::filesystem::path& path);

    static bool Exists(const std::filesystem::path& path);
    // True when the file is gone afterwards (a missing file counts); logs failures.
    static bool Delete(const std::filesystem::path& path);
    // Replaces `to`; logs failures.
    static bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // An atomic copy: `to` gets all of `from` or keeps what it had.
    static bool Copy(const std::filesystem::path& from, const std::filesystem::path& to);
    // Creates the folder and its parents; true when it exists afterwards.
    static bool CreateFolders(const std::filesystem::path& folder);
};

}  // namespace engine

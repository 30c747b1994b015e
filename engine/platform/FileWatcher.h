#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// Reports the files that changed under a folder and its sub-folders (those
// made later too), without blocking: files written in place, files written
// under another name and renamed over (how many editors save), files created,
// deleted or moved away. Linux only (inotify); elsewhere Start says so.
class FileWatcher {
public:
    FileWatcher() = default;
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // False with the reason when the folder cannot be watched.
    bool Start(const std::filesystem::path& folder, std::string* why);
    void Stop();
    bool Running() const { return fd_ >= 0; }
    const std::filesystem::path& Folder() const { return folder_; }

    // The files changed since the last call, each once, in the order first
    // seen. A folder made since is watched from now on, and the files already
    // in it are reported.
    std::vector<std::filesystem::path> TakeChanged();

private:
    bool Watch(const std::filesystem::path& folder, std::string* why);
    void WatchNewFolder(const std::filesystem::path& folder);
    void Note(const std::filesystem::path& file);

    int fd_ = -1;
    std::filesystem::path folder_;
    std::unordered_map<int, std::filesystem::path> folders_;  // watch descriptor -> folder
    std::vector<std::filesystem::path> changed_;
    std::unordered_set<std::string> seen_;
};

}  // namespace engine

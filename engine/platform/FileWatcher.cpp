/*
 * Collects file changes from inotify and hands them out when polled. Start puts a watch on the
 * folder and each sub-folder, because inotify does not descend by itself, and maps every watch
 * descriptor to its path. TakeChanged drains the queue, turns descriptor and name back into paths,
 * and adds watches for folders that appear. Note gathers the paths until they are taken. Without
 * inotify, Start fails with a reason and nothing is ever reported.
 */
#include "engine/platform/FileWatcher.h"

#include "engine/platform/Log.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#define FD_HAS_INOTIFY 1
#include <errno.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#endif

namespace engine {

namespace fs = std::filesystem;

FileWatcher::~FileWatcher() { Stop(); }

// The set drops repeats, while the vector keeps the order in which paths were first seen.
void FileWatcher::Note(const fs::path& file) {
    if (seen_.insert(file.string()).second) changed_.push_back(file);
}

#ifdef FD_HAS_INOTIFY

namespace {
// Written in place (closed after writing), renamed over or into the folder,
// created, deleted, renamed away; the folder itself going away.
constexpr std::uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_DELETE_SELF;
}  // namespace

bool FileWatcher::Start(const fs::path& folder, std::string* why) {
    // Starting again drops the old watches and any changes not yet taken.
    Stop();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        if (why) *why = "no folder " + folder.string() + " to watch";
        return false;
    }
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        if (why) *why = std::string("cannot watch files: ") + std::strerror(errno);
        return false;
    }
    folder_ = folder;
    if (!Watch(folder, why)) {
        Stop();
        return false;
    }
    // Each folder is watched before its content is listed, so a sub-folder made during the walk is
    // either listed here or announced by an event.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !Watch(it->path(), why)) {
            Stop();
            return false;
        }
    if (ec) {
        if (why) *why = "cannot list " + folder.string() + ": " + ec.message();
        Stop();
        return false;
    }
    return true;
}

void FileWatcher::Stop() {
    // Closing the descriptor also removes all its watches in the kernel.
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    folders_.clear();
    changed_.clear();
    seen_.clear();
}

bool FileWatcher::Watch(const fs::path& folder, std::string* why) {
    const int wd = inotify_add_watch(fd_, folder.c_str(), kEvents);
    if (wd < 0) {
        if (why)
            *why = "cannot watch " + folder.string() + ": " + std::strerror(errno) +
                   (errno == ENOSPC ? " (raise fs.inotify.max_user_watches)" : "");
        return false;
    }
    // Watching the same folder again returns the same descriptor, so this overwrites the entry
    // instead of adding a second one.
    folders_[wd] = folder;
    return true;
}

void FileWatcher::WatchNewFolder(const fs::path& folder) {
    std::string why;
    if (!Watch(folder, &why)) {
        Log::Warning(why + ": edits there are not seen");
        return;
    }
    // Whatever landed in it before the watch began is news too.
    std::error_code ec;
    // Recurses because a nested tree may have been made before the watch, with only its top folder
    // announced. A file both listed here and reported by an event is still noted once.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec))
            WatchNewFolder(it->path());
        else
            Note(it->path());
    }
}

std::vector<fs::path> FileWatcher::TakeChanged() {
    if (fd_ >= 0) {
        // The buffer is read as inotify_event records, so it needs their alignment.
        alignas(inotify_event) char buffer[16 * 1024];
        for (;;) {
            const ssize_t length = read(fd_, buffer, sizeof buffer);
            if (length <= 0) break;  // EAGAIN: nothing more for now
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Advances before the event is handled, so every `continue` below moves on to the
                // next one. Records vary in size: a 16-byte header with len 16 puts the next one
                // 32 bytes further.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                // Must come before the lookup: an overflow event carries descriptor -1 and would
                // be skipped there without a warning.
                if (event->mask & IN_Q_OVERFLOW) {
                    Log::Warning("Too many file changes at once: some were missed; save the file again");
                    continue;
                }
                auto folder = folders_.find(event->wd);
                if (folder == folders_.end()) continue;
                // The kernel has ended this watch, for example because the folder was deleted, so
                // its descriptor no longer stands for a path.
                if (event->mask & IN_IGNORED) {
                    folders_.erase(folder);
                    continue;
                }
                if (event->len == 0) continue;  // about the folder itself
                // A separate copy, since WatchNewFolder inserts into the map and may invalidate
                // the iterator.
                const fs::path path = folder->second / event->name;
                if (event->mask & IN_ISDIR) {
                    if (event->mask & (IN_CREATE | IN_MOVED_TO)) WatchNewFolder(path);
                    continue;
                }
                // A file just created is still empty: its close after writing follows.
                if (event->mask == IN_CREATE) continue;
                // Deletions and moves away arrive here too, so a reported path may no longer
                // exist.
                Note(path);
            }
        }
    }
    std::vector<fs::path> out;
    out.swap(changed_);
    // Emptied together with the list; otherwise a file reported once would never be reported
    // again.
    seen_.clear();
    return out;
}

#else

bool FileWatcher::Start(const fs::path& folder, std::string* why) {
    if (why) *why = "watching files needs inotify (Linux); this build has no way to watch " + folder.string();
    return false;
}

void FileWatcher::Stop() {
    changed_.clear();
    seen_.clear();
}

bool FileWatcher::Watch(const fs::path&, std::string*) { return false; }
void FileWatcher::WatchNewFolder(const fs::path&) {}
std::vector<fs::path> FileWatcher::TakeChanged() { return {}; }

#endif

}  // namespace engine

#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/FileWatcher.h"
#include "engine/serial/ReloadResult.h"

namespace engine {

class AssetDatabase;

// Live reload for designers: watches the database's assets folder and, each
// time it is polled (once a frame, between frames), reloads the JSON files
// that changed. A file that no longer loads keeps its last good version; its
// error goes to the log and to Recent(), where tools show it.
class AssetReloader {
public:
    static constexpr std::size_t kRecentCount = 20;

    explicit AssetReloader(AssetDatabase& db);
    ~AssetReloader();
    AssetReloader(const AssetReloader&) = delete;
    AssetReloader& operator=(const AssetReloader&) = delete;

    // Watches db.Root(); false with the reason when it cannot.
    bool Start(std::string* why);
    bool Running() const { return watcher_.Running(); }

    // Reloads what changed since the last call; never throws. One result per
    // file reloaded, the templates rebuilt with it included.
    std::vector<ReloadResult> Poll();
    // Reloads these files (under the assets folder) now, as Poll does, then
    // those refused earlier for naming one of them.
    std::vector<ReloadResult> ReloadFiles(const std::vector<std::filesystem::path>& files);
    // The latest results, newest last: one per edited file (its note names
    // the templates rebuilt with it), and one per such template that failed.
    const std::vector<ReloadResult>& Recent() const { return recent_; }

    // The running one (started, not yet destroyed), null without --watch.
    static AssetReloader* Active();

    // "sections/Start" for <root>/sections/Start.json; "" for what is not an
    // asset file (other files, editors' hidden and backup files).
    static std::string AssetPathOf(const std::filesystem::path& root, const std::filesystem::path& file);

private:
    void ReloadPath(const std::string& path, std::set<std::string>& done, std::vector<ReloadResult>& results);
    // To the log and Recent().
    void Tell(const std::vector<ReloadResult>& these);
    void Remember(const ReloadResult& result);

    AssetDatabase& db_;
    FileWatcher watcher_;
    std::vector<ReloadResult> recent_;
    std::map<std::string, std::string> failing_;  // path -> its last error, until it reloads
};

}  // namespace engine

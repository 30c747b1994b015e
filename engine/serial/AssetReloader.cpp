#include "engine/serial/AssetReloader.h"

#include <exception>
#include <set>

#include "engine/platform/Log.h"
#include "engine/serial/AssetDatabase.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
AssetReloader* active = nullptr;
}  // namespace

AssetReloader::AssetReloader(AssetDatabase& db) : db_(db) {}

AssetReloader::~AssetReloader() {
    if (active == this) active = nullptr;
}

AssetReloader* AssetReloader::Active() { return active; }

bool AssetReloader::Start(std::string* why) {
    if (!watcher_.Start(db_.Root(), why)) return false;
    active = this;
    return true;
}

std::string AssetReloader::AssetPathOf(const fs::path& root, const fs::path& file) {
    if (file.extension() != ".json") return "";
    const std::string name = file.filename().string();
    // Editors' lock and hidden files (".#Start.json", ".Start.json.swp").
    if (name.empty() || name[0] == '.' || name[0] == '#') return "";
    const fs::path relative = file.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") return "";
    std::string path = relative.generic_string();
    return path.substr(0, path.size() - std::string(".json").size());
}

std::vector<ReloadResult> AssetReloader::Poll() {
    if (!watcher_.Running()) return {};
    return ReloadFiles(watcher_.TakeChanged());
}

std::vector<ReloadResult> AssetReloader::ReloadFiles(const std::vector<fs::path>& files) {
    std::vector<ReloadResult> results;
    std::set<std::string> done;  // reloaded already this time, maybe as a copy of another one
    for (const fs::path& file : files) {
        const std::string path = AssetPathOf(db_.Root(), file);
        if (!path.empty() && !done.count(path)) ReloadPath(path, done, results);
    }
    // A file refused because it named one that did not load (not written
    // yet, or broken) is tried again once that one has come in.
    std::vector<std::string> retry;
    for (const auto& [path, error] : failing_) {
        if (done.count(path)) continue;
        for (const ReloadResult& r : results)
            if (r.ok && error.find(r.path + ".json") != std::string::npos) {
                retry.push_back(path);
                break;
            }
    }
    for (const std::string& path : retry) ReloadPath(path, done, results);
    return results;
}

void AssetReloader::ReloadPath(const std::string& path, std::set<std::string>& done,
                               std::vector<ReloadResult>& results) {
    std::vector<ReloadResult> these;
    try {
        these = db_.Reload(path);
    } catch (const std::exception& e) {
        these = {ReloadResult{path, false, path + ".json: " + e.what(), ""}};
    } catch (...) {
        these = {ReloadResult{path, false, path + ".json: unknown error while reloading", ""}};
    }
    Tell(these);
    for (ReloadResult& result : these) {
        if (result.ok)
            failing_.erase(result.path);
        else
            failing_[result.path] = result.error;
        done.insert(result.path);
        results.push_back(std::move(result));
    }
}

void AssetReloader::Tell(const std::vector<ReloadResult>& these) {
    // The templates rebuilt with a file are told in its line when they load
    // (a pickup is copied by most sections), each that fails in a line of its
    // own; those whose outcome differs (the game scene, only checked) say theirs.
    ReloadResult told = these.front();
    std::set<std::string> rebuilt;
    std::string others;
    for (std::size_t i = 1; i < these.size(); ++i) {
        if (!these[i].ok) continue;
        if (these[i].note == told.note)
            rebuilt.insert(these[i].path);
        else
            others += "; " + these[i].path + ": " + these[i].note;
    }
    if (!rebuilt.empty()) {
        std::string names;
        for (const std::string& name : rebuilt) names += (names.empty() ? "" : ", ") + name;
        told.note += "; rebuilt with it: " + names;
    }
    told.note += others;
    for (std::size_t i = 0; i < these.size(); ++i) {
        const ReloadResult& result = i == 0 ? told : these[i];
        if (i > 0 && result.ok) continue;
        if (result.ok)
            Log::Info("Reloaded " + result.path + ".json: " + result.note);
        else
            Log::Error("Not reloaded, the last good version stays: " + result.error);
        Remember(result);
    }
}

void AssetReloader::Remember(const ReloadResult& result) {
    recent_.push_back(result);
    if (recent_.size() > kRecentCount) recent_.erase(recent_.begin(), recent_.end() - kRecentCount);
}

}  // namespace engine

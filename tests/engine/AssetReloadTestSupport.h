/*
 * Gives the reload tests a real assets folder on disk, so that saves reach the code under test
 * through the file system. An asset path such as t/Card becomes t/Card.json below the root. The
 * writers cover the two ways in which a save can arrive.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace reloadtest {

namespace fs = std::filesystem;

// A fresh assets folder under the temporary directory, removed with the object.
class TempAssets {
public:
    TempAssets() {
        std::string pattern = (fs::temp_directory_path() / "fd-reload-XXXXXX").string();
        // mkdtemp fills in the X's in place, hence the mutable string; on failure root_ stays
        // empty and the destructor deletes nothing.
        if (mkdtemp(pattern.data())) root_ = pattern;
    }
    ~TempAssets() {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const fs::path& Root() const { return root_; }
    fs::path FileOf(const std::string& assetPath) const { return root_ / (assetPath + ".json"); }

    // Written in place, as most editors do.
    void Write(const std::string& assetPath, const std::string& text) const {
        fs::create_directories(FileOf(assetPath).parent_path());
        std::ofstream(FileOf(assetPath), std::ios::binary | std::ios::trunc) << text;
    }
    // A literal converts equally well to std::string and to json, so without this overload the
    // call would be ambiguous.
    void Write(const std::string& assetPath, const char* text) const { Write(assetPath, std::string(text)); }
    void Write(const std::string& assetPath, const nlohmann::json& data) const { Write(assetPath, data.dump(2)); }
    // Written to a temporary file beside it, then renamed over it.
    void WriteByRename(const std::string& assetPath, const std::string& text) const {
        const fs::path target = FileOf(assetPath);
        // Same folder, so the rename stays on one file system; that folder must exist already, as
        // it is not created here.
        const fs::path temp = target.parent_path() / ("." + target.filename().string() + ".tmp");
        std::ofstream(temp, std::ios::binary | std::ios::trunc) << text;
        fs::rename(temp, target);
    }

private:
    fs::path root_;
};

}  // namespace reloadtest

/*
 * Checks version data both as formatted text and as a JSON resource on disk. The resource tests
 * point the assets folder at a new temporary directory, so the real assets stay untouched. Put
 * writes the file by hand for the reading cases; in the saving case SaveVersionData writes it,
 * which needs the application's editor flag.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "toolkit/util/VersionUtils.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using toolkit::VersionData;
using toolkit::VersionUtils;

TEST(UtilVersion, TextsFollowTheFields) {
    VersionData v;
    v.VersionMajor = 1;
    v.VersionMinor = 4;
    v.VersionBuild = 12;
    v.CloudBuildNumber = 77;
    v.Branch = "main";
    v.CommitId = "abc123";
    // 1 * 1000000 + 4 * 1000 + 12: minor and build take three digits each.
    EXPECT_EQ(v.GetVersionCode(), 1004012);
    EXPECT_EQ(v.GetVersionLongName(), "1.4.12");
    EXPECT_EQ(v.GetVersionName(), "1.4");
    EXPECT_EQ(v.GetSourceVersion(), "main-abc123");
    EXPECT_EQ(v.GetFullDebugVersion(), "1.4.12-77-main-abc123");

    VersionData fresh;
    // The defaults are major 0, minor 1, build 1, cloud build 0, branch "local" and commit
    // "unknown".
    EXPECT_EQ(fresh.GetFullDebugVersion(), "0.1.1-0-local-unknown");
}

class UtilVersionResource : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fd-version-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the string itself, so the folder's name is known only
        // after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        engine::Paths::SetAssetsFolder(folder);
        engine::Application::Reset();
    }
    void TearDown() override {
        engine::Application::Reset();
        engine::Paths::Reset();
        // With an error code, a failed clean-up does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void Put(const std::string& text) {
        fs::create_directories(folder / "resources");
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // anything reads it; an earlier file is overwritten.
        std::ofstream(folder / "resources" / "Version.json") << text;
    }
    fs::path folder;
};

TEST_F(UtilVersionResource, ReadsTheVersionResourceOrNothing) {
    EXPECT_EQ(VersionUtils::GetVersionData(), nullptr);
    Put(R"({"type": "VersionData", "VersionMajor": 2, "VersionMinor": 3, "Branch": "release"})");
    // Finds the file although the call before it found none, so a miss must not be cached.
    auto version = VersionUtils::GetVersionData();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->GetVersionLongName(), "2.3.1");  // fields left out keep their defaults
    EXPECT_EQ(version->GetSourceVersion(), "release-unknown");

    LogCapture logs;
    Put(R"({"VersionMajor": "two"})");
    // One field of the wrong type rejects the whole resource: null and a single error, not a
    // half-filled object.
    EXPECT_EQ(VersionUtils::GetVersionData(), nullptr);
    EXPECT_EQ(logs.Count(LogLevel::Error), 1u);
}

TEST_F(UtilVersionResource, OnlyTheEditorWritesTheResource) {
    VersionData v;
    v.VersionBuild = 9;
    {
        LogCapture logs;
        VersionUtils::SaveVersionData(v);
        EXPECT_TRUE(logs.Contains(LogLevel::Error,
                                  "SaveVersionData should be called only in editor (nothing done outside editor)"));
    }
    // Still null, which shows that the refused save left no file behind.
    EXPECT_EQ(VersionUtils::GetVersionData(), nullptr);

    engine::Application::SetEditor(true);
    VersionUtils::SaveVersionData(v);
    auto back = VersionUtils::GetVersionData();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->VersionBuild, 9);
}

}  // namespace

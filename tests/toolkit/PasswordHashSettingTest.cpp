#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "toolkit/util/DebugPasswordSetting.h"
#include "toolkit/util/PasswordHash.h"

namespace {

namespace fs = std::filesystem;
using toolkit::DebugPasswordSetting;
using toolkit::PasswordHash;

// A fresh data folder and no FD_DEBUG_PASSWORD_HASH for each test; the
// variable the test runner had is put back afterwards.
class DebugPasswordSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv(DebugPasswordSetting::EnvVar)) savedEnv = value;
        unsetenv(DebugPasswordSetting::EnvVar);
        std::string pattern = (fs::temp_directory_path() / "fd-password-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        engine::Paths::SetDataFolder(folder);
    }
    void TearDown() override {
        if (savedEnv) {
            setenv(DebugPasswordSetting::EnvVar, savedEnv->c_str(), 1);
        } else {
            unsetenv(DebugPasswordSetting::EnvVar);
        }
        engine::Paths::Reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path File() const { return folder / DebugPasswordSetting::FileName; }
    void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }

    fs::path folder;
    std::optional<std::string> savedEnv;
    // Settings made here, for passwords made up here.
    const std::string fileSetting = PasswordHash::MakeSetting("from the file", "salt-one", 1000);
    const std::string envSetting = PasswordHash::MakeSetting("from the env", "salt-two", 1000);
};

TEST_F(DebugPasswordSettingTest, NothingSetSaysWhereItLooked) {
    std::string why;
    EXPECT_EQ(DebugPasswordSetting::Load(&why), std::nullopt);
    EXPECT_NE(why.find("FD_DEBUG_PASSWORD_HASH is not set"), std::string::npos) << why;
    EXPECT_NE(why.find(File().string()), std::string::npos) << why;
}

TEST_F(DebugPasswordSettingTest, FileGivesItsFirstLineTrimmed) {
    Write("\xEF\xBB\xBF  " + fileSetting + " \t\r\nsomething else\n");
    std::string why;
    const std::optional<std::string> setting = DebugPasswordSetting::Load(&why);
    ASSERT_TRUE(setting) << why;
    EXPECT_EQ(*setting, fileSetting);
    EXPECT_TRUE(PasswordHash::Matches(*setting, "from the file"));
}

TEST_F(DebugPasswordSettingTest, EnvironmentComesBeforeTheFile) {
    Write(fileSetting + "\n");
    setenv(DebugPasswordSetting::EnvVar, (envSetting + "\n").c_str(), 1);
    EXPECT_EQ(DebugPasswordSetting::Load(), envSetting);

    // Set but empty counts as not set.
    setenv(DebugPasswordSetting::EnvVar, "", 1);
    EXPECT_EQ(DebugPasswordSetting::Load(), fileSetting);

    // A broken variable is an error, not a reason to quietly use the file.
    setenv(DebugPasswordSetting::EnvVar, envSetting.substr(0, envSetting.size() - 2).c_str(), 1);
    std::string why;
    EXPECT_EQ(DebugPasswordSetting::Load(&why), std::nullopt);
    EXPECT_NE(why.find("FD_DEBUG_PASSWORD_HASH is malformed: the hash is not 64 hex digits"), std::string::npos)
        << why;
}

TEST_F(DebugPasswordSettingTest, BadFilesAreRefusedWithTheirReason) {
    const std::string hashText = fileSetting.substr(fileSetting.rfind('$') + 1);
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(File()); }, "is not a regular file"},
        // A pipe must be refused, not waited on.
        {"a pipe", [&] { ASSERT_EQ(mkfifo(File().c_str(), 0600), 0); }, "is not a regular file"},
        {"a link to a device", [&] { fs::create_symlink("/dev/zero", File()); }, "is not a regular file"},
        {"too large", [&] { Write(fileSetting + "\n" + std::string(5000, '#')); }, "is larger than 4096 bytes"},
        {"empty", [&] { Write(""); }, "is empty"},
        {"blank first line", [&] { Write("  \n" + fileSetting + "\n"); }, "is empty"},
        {"malformed", [&] { Write(fileSetting.substr(0, fileSetting.size() - 1) + "\n"); },
         "is malformed: the hash has an odd number of hex digits"},
        {"the password itself", [&] { Write("from the file\n"); }, "is malformed"},
    };
    for (const Case& c : cases) {
#ifdef __EMSCRIPTEN__
        // The web build's files are the page's own: no pipes or devices there.
        if (std::string(c.name) == "a pipe" || std::string(c.name) == "a link to a device") continue;
#endif
        std::error_code ec;
        fs::remove_all(File(), ec);
        c.make();
        std::string why;
        EXPECT_EQ(DebugPasswordSetting::Load(&why), std::nullopt) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        EXPECT_NE(why.find(File().string()), std::string::npos) << c.name << ": " << why;
        // The reason gets logged by the panel: it never shows the stored text.
        EXPECT_EQ(why.find(hashText.substr(0, 16)), std::string::npos) << c.name << ": " << why;
        EXPECT_EQ(why.find("from the file"), std::string::npos) << c.name << ": " << why;
    }
}

TEST_F(DebugPasswordSettingTest, UnreadableFileIsNotMistakenForMissing) {
    // Root reads any file whatever its mode; a data folder path that runs
    // through a plain file is unreadable for everyone.
    std::ofstream(folder / "plain") << "x";
    engine::Paths::SetDataFolder(folder / "plain");
    engine::LogCapture logs;  // the data folder's own complaint
    std::string why;
    EXPECT_EQ(DebugPasswordSetting::Load(&why), std::nullopt);
    EXPECT_NE(why.find("cannot read the debug password file"), std::string::npos) << why;
}

}  // namespace

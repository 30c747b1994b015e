/*
 * Runs the hash-password program and the debug-password.sh script as real child processes and
 * judges them by exit status, output and the files they leave. Execute is the common path: it
 * writes the input to a file, lets the shell redirect all three streams into the scratch folder,
 * waits, and reads the results back. The output is then fed to PasswordHash and
 * DebugPasswordSetting in this process, which shows that what the tools write is what the game can
 * read.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "toolkit/util/DebugPasswordSetting.h"
#include "toolkit/util/PasswordHash.h"

namespace {

namespace fs = std::filesystem;
using toolkit::DebugPasswordSetting;
using toolkit::PasswordHash;

// Binary mode keeps "\r\n" as it is. A file that is missing or can't be opened reads as empty
// text, not as an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs hash-password or the script with `input` on stdin, in a scratch folder.
class PasswordToolTest : public ::testing::Test {
protected:
    struct Run {
        int status = -1;
        std::string out;
        std::string err;
    };

    void SetUp() override {
#ifndef FD_HASH_PASSWORD_TOOL
        // Skipping returns from SetUp and the test body doesn't run, but TearDown still does, with
        // `scratch` empty.
        GTEST_SKIP() << "hash-password is not built";
#else
        tool = FD_HASH_PASSWORD_TOOL;
#endif
        std::string pattern = (fs::temp_directory_path() / "fd-password-tool-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs the string's own buffer, and the final
        // name is known only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
    }
    void TearDown() override {
        // The data folder setting is process-wide; left alone, it would point later tests at a
        // deleted folder.
        engine::Paths::Reset();
        std::error_code ec;
        if (!scratch.empty()) fs::remove_all(scratch, ec);
    }

    Run Execute(const std::string& command, const std::string& input) const {
        // The temporary stream closes at the end of this statement, so the input is fully on disk
        // before the command starts. Each call truncates the same three files, so runs don't mix.
        std::ofstream(scratch / "in", std::ios::binary) << input;
        const std::string full = command + " <'" + (scratch / "in").string() + "' >'" + (scratch / "out").string() +
                                 "' 2>'" + (scratch / "err").string() + "'";
        const int raw = std::system(full.c_str());
        Run run;
        // system() returns a wait status, not the exit code. A child ended by a signal has no exit
        // code and gives -1, which no test expects.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadText(scratch / "out");
        run.err = ReadText(scratch / "err");
        return run;
    }
    Run Tool(const std::string& args, const std::string& input) const {
        return Execute("'" + tool + "' " + args, input);
    }
    Run Script(const fs::path& folder, const std::string& input) const {
        // The assignment in front of bash sets the variable for this one command only, and tells
        // the script which program to use.
        return Execute("FD_HASH_PASSWORD_TOOL='" + tool + "' bash '" FD_SOURCE_DIR "/scripts/debug-password.sh' '" +
                           folder.string() + "'",
                       input);
    }

    std::string tool;
    fs::path scratch;
};

TEST_F(PasswordToolTest, PrintsASettingForTheFirstLine) {
    struct Case {
        const char* name;
        std::string input;
    };
    const Case cases[] = {
        {"a line", "open sesame\n"},
        {"a Windows line", "open sesame\r\n"},
        {"no line end", "open sesame"},
        {"more lines", "open sesame\nsomething else\n"},
    };
    for (const Case& c : cases) {
        const Run run = Tool("--iterations 1000", c.input);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        // Needed for the next check: on empty output find gives npos and size() - 1 wraps round to
        // the same value, so the two would compare equal.
        ASSERT_FALSE(run.out.empty()) << c.name;
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << c.name << ": one line";
        const std::string setting = run.out.substr(0, run.out.size() - 1);
        // rfind with position 0 can only match at the start, so this is a prefix test.
        EXPECT_EQ(setting.rfind("pbkdf2-sha256$1000$", 0), 0u) << c.name << ": " << setting;
        EXPECT_TRUE(PasswordHash::Matches(setting, "open sesame")) << c.name;
        // The password never shows, on either stream.
        EXPECT_EQ((run.out + run.err).find("open sesame"), std::string::npos) << c.name;
    }
    // Without the option the count is 100000.
    EXPECT_EQ(Tool("", "x\n").out.rfind("pbkdf2-sha256$100000$", 0), 0u);
}

TEST_F(PasswordToolTest, RefusesEmptyPasswordsAndBadOptions) {
    struct Case {
        const char* args;
        std::string input;
        const char* message;
    };
    const Case cases[] = {
        {"", "\n", "the password is empty"},
        {"", "", "the password is empty"},
        {"", "\r\n", "the password is empty"},
        {"--iterations 999", "x\n", "--iterations needs a whole number from 1000 to 10000000"},
        {"--iterations 10000001", "x\n", "--iterations needs"},
        {"--iterations lots", "x\n", "--iterations needs"},
        {"--iterations", "x\n", "--iterations needs"},
        {"--salt abc", "x\n", "unknown option --salt"},
    };
    for (const Case& c : cases) {
        const Run run = Tool(c.args, c.input);
        EXPECT_EQ(run.status, 2) << c.args;
        // A refusal prints nothing on standard output, so a caller that captures it can't mistake
        // a message for a setting.
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
    }
}

TEST_F(PasswordToolTest, ScriptWritesAPrivateSettingTheGameReads) {
    const fs::path folder = scratch / "data";  // not there yet
    const Run run = Script(folder, "open sesame\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const fs::path file = folder / DebugPasswordSetting::FileName;
    EXPECT_NE(run.out.find(file.string()), std::string::npos) << run.out;

    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Only the file itself: no temporary left behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{DebugPasswordSetting::FileName});

    // Points the loader at the folder the script has just filled.
    engine::Paths::SetDataFolder(folder);
    std::string why;
    const std::optional<std::string> setting = DebugPasswordSetting::Load(&why);
    ASSERT_TRUE(setting) << why;
    EXPECT_TRUE(PasswordHash::Matches(*setting, "open sesame"));

    // A refused password leaves the last setting in place.
    const std::string before = ReadText(file);
    const Run empty = Script(folder, "\n");
    // The same status the program gives for an empty password, so the script passes the failure
    // on.
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("left as it was"), std::string::npos) << empty.err;
    EXPECT_EQ(ReadText(file), before);
    names.clear();
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{DebugPasswordSetting::FileName});
}

}  // namespace

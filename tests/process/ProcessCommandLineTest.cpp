#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessSupport.h"

namespace {

namespace fs = std::filesystem;
using processtest::TempFolder;

// What the command line says before anything plays: a session whose progress
// could not be kept is refused, an option that changes nothing is named.
TEST(ProcessCommandLine, UnusableDataFoldersAreRefusedAndIdleOptionsNamed) {
    TempFolder work("cmdline");
    const fs::path aFile = work.Path() / "a-file";
    std::ofstream(aFile) << "not a folder";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"data folder is a file", {"--headless", "--autoplay", "--levels", "1", "--data-dir", aFile.string()}, 2,
         "is not a folder"},
        {"data folder inside a file",
         {"--headless", "--autoplay", "--levels", "1", "--data-dir", (aFile / "inside").string()}, 2,
         "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = processtest::Run(FD_GAME_PATH, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    // Without --levels the headless bot plays on until stopped, and says so at once.
    const auto endless = processtest::Run("/usr/bin/timeout", {"-s", "KILL", "2", FD_GAME_PATH, "--headless", "--autoplay",
                                                               "--cohort", "", "--data-dir",
                                                               (work.Path() / "d1").string()});
    EXPECT_NE(endless.output.find("the bot plays without end; add --levels N"), std::string::npos) << endless.output;
    // --autoplay under --control: the driver answers, and the idle option is named.
    const auto control = processtest::Run("/bin/sh", {"-c", "echo '{\"cmd\":\"quit\"}' | '" FD_GAME_PATH
                                                            "' --headless --control --autoplay --cohort '' --data-dir '" +
                                                                (work.Path() / "d2").string() + "'"});
    EXPECT_EQ(control.exitCode, 0) << control.output;
    EXPECT_NE(control.output.find("--autoplay has no effect with --control"), std::string::npos) << control.output;
}

// --seed seeds every generator: the same seed plays the same session, chest
// room draws included (with seed 7 the bot opens its first chest room after
// level 10, and a generator left on the clock gave it 0 to 500 coins more
// from one try to the next).
TEST(ProcessCommandLine, OneSeedPlaysOneSession) {
    // Draws are the same code in every build; a dozen levels three times
    // take minutes under the sanitizers and check no memory.
    if (processtest::kSanitized) GTEST_SKIP() << "the release build checks the draws";
    TempFolder work("seed");
    std::vector<std::string> sessions;
    for (int k = 0; k < 3; ++k) {
        const auto run = processtest::Run(FD_GAME_PATH, {"--headless", "--autoplay", "--seed", "7", "--levels", "12",
                                                         "--cohort", "", "--data-dir",
                                                         (work.Path() / std::to_string(k)).string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::istringstream lines(run.output);
        std::string runs;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("run ", 0) == 0 || line.rfind("summary ", 0) == 0) runs += line + "\n";
        sessions.push_back(runs);
    }
    EXPECT_NE(sessions[0].find("run 12 "), std::string::npos) << sessions[0];
    EXPECT_EQ(sessions[1], sessions[0]);
    EXPECT_EQ(sessions[2], sessions[0]);
}

}  // namespace

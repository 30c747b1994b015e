#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "ProcessSupport.h"

namespace {

namespace fs = std::filesystem;

using processtest::kSanitized;
using processtest::TempFolder;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The player's level index in a save file's text; -1 when the file does not parse.
std::int64_t LevelIndex(const std::string& text) {
    const nlohmann::json save = nlohmann::json::parse(text, nullptr, false);
    if (!save.is_object() || !save.contains("inventory")) return -1;
    const auto& keys = save["inventory"]["keys"];
    const auto& values = save["inventory"]["values"];
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i)
        if (keys[i]["type"] == 11) return values[i].get<std::int64_t>();
    return 0;
}

int CountNamed(const fs::path& folder, const std::string& part) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(part) != std::string::npos) ++n;
    return n;
}

// A player's phone dies at any moment. Killed at random points while it plays
// and saves, the game must always leave a save that reads, with progress that
// never goes backwards, and never a damaged copy.
TEST(ProcessKill, KilledAtRandomPointsTheSaveStaysWholeAndProgressNeverGoesBack) {
    TempFolder data("kill");
    const std::string dataDir = data.Path().string();
    const std::vector<std::string> args = {"--headless", "--autoplay", "--levels", "100000", "--seed", "5",
                                           "--cohort",   "",           "--data-dir", dataDir};
    const fs::path save = data.Path() / "save.json";

    // How long a start and a first level take on this machine and build (a
    // sanitizer build is several times slower): the kills are spread over that.
    const auto began = std::chrono::steady_clock::now();
    const int first = processtest::Start(FD_GAME_PATH, args);
    ASSERT_GT(first, 0);
    while (!(fs::exists(save) && LevelIndex(ReadText(save)) >= 1) &&
           std::chrono::steady_clock::now() - began < std::chrono::seconds(120))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto firstLevel = std::chrono::steady_clock::now() - began;
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    std::int64_t level = LevelIndex(ReadText(save));
    ASSERT_GE(level, 1) << "the bot finished no level in two minutes";

    const auto spanMs = std::chrono::duration_cast<std::chrono::milliseconds>(firstLevel).count();
    std::mt19937 random(20261225);
    std::uniform_int_distribution<long> waitMs(spanMs / 20, spanMs * 2);
    const int kills = kSanitized ? 10 : 50;  // each start takes seconds under the sanitizers
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const int pid = processtest::Start(FD_GAME_PATH, args);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        ASSERT_TRUE(fs::exists(save)) << "the save file went away";
        const std::int64_t now = LevelIndex(ReadText(save));
        ASSERT_GE(now, 0) << "the save does not read: " << ReadText(save).substr(0, 200);
        ASSERT_GE(now, level) << "progress went backwards";
        level = now;
        ASSERT_EQ(CountNamed(data.Path(), ".corrupt"), 0);
    }

    // The next start cleans up what the killed writes left.
    const auto last = processtest::Run(FD_GAME_PATH, {"--headless", "--autoplay", "--levels", "1", "--seed", "5",
                                                      "--cohort", "", "--data-dir", dataDir});
    EXPECT_EQ(last.exitCode, 0) << last.output;
    EXPECT_EQ(CountNamed(data.Path(), ".tmp-"), 0);
    EXPECT_GE(LevelIndex(ReadText(save)), level);
}

}  // namespace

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
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> waitMs(20, 900);
    const fs::path save = data.Path() / "save.json";
    std::int64_t level = 0;
    bool saved = false;
    for (int kill = 0; kill < 50; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const int pid = processtest::Start(FD_GAME_PATH, args);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        if (!fs::exists(save)) {
            ASSERT_FALSE(saved) << "the save file went away";
            continue;
        }
        saved = true;
        const std::int64_t now = LevelIndex(ReadText(save));
        ASSERT_GE(now, 0) << "the save does not read: " << ReadText(save).substr(0, 200);
        ASSERT_GE(now, level) << "progress went backwards";
        level = now;
        ASSERT_EQ(CountNamed(data.Path(), ".corrupt"), 0);
    }
    EXPECT_GT(level, 0) << "no level was ever saved: the kills came too early to test anything";

    // The next start cleans up what the killed writes left.
    const auto last = processtest::Run(FD_GAME_PATH, {"--headless", "--autoplay", "--levels", "1", "--seed", "5",
                                                      "--cohort", "", "--data-dir", dataDir});
    EXPECT_EQ(last.exitCode, 0) << last.output;
    EXPECT_EQ(CountNamed(data.Path(), ".tmp-"), 0);
    EXPECT_GE(LevelIndex(ReadText(save)), level);
}

}  // namespace

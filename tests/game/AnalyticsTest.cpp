// What the game reports of its runs: the lines of analytics.jsonl after real
// runs, the level names and scores sent, and a log file that cannot be written.

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/FileIO.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "game/run/ScoreController.h"
#include "game/services/AnalyticsController.h"
#include "toolkit/util/VersionUtils.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/DesktopProgressionAnalytics.h"
#include "game/services/DesktopPublisherServices.h"
#include "game/services/ProgressionAnalytics.h"
#include "tests/game/ScenarioSupport.h"

namespace {

using namespace scenario;
using game::AnalyticsController;
using game::AnalyticsLog;
using game::ProgressionStatus;

// The lines of a log that parse, and how many did not.
struct LogLines {
    std::vector<json> lines;
    int unreadable = 0;
};

LogLines ReadLog(const fs::path& path) {
    LogLines out;
    std::ifstream in(path);
    // A file that cannot be opened gives no lines and no unreadable count, so callers must also
    // check that lines were found.
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a broken line comes back as a discarded value and reading
        // goes on. An empty line counts as unreadable too.
        json parsed = json::parse(line, nullptr, false);
        if (parsed.is_discarded())
            ++out.unreadable;
        else
            out.lines.push_back(parsed);
    }
    return out;
}

// "source/event what" for each line: the order of the calls.
std::vector<std::string> Summary(const std::vector<json>& lines) {
    std::vector<std::string> out;
    for (const json& l : lines) {
        std::string s = l.value("source", "") + "/" + l.value("event", "");
        // A line with a status must also have a name, because a const JSON object cannot add a
        // missing key. A completed progression line becomes "analytics/progression complete game",
        // and a won level end becomes "publisher/level_end level_1 completed".
        if (l.contains("status")) s += " " + l["status"].get<std::string>() + " " + l["name"].get<std::string>();
        if (l.contains("level")) s += " " + l["level"].get<std::string>();
        if (l.contains("completed")) s += l["completed"].get<bool>() ? " completed" : " failed";
        out.push_back(s);
    }
    return out;
}

TEST(AnalyticsLevelNameTest, TheLevelNumberIsTheIndexPlusOne) {
    EXPECT_EQ(AnalyticsController::LevelName(0), "level_1");
    EXPECT_EQ(AnalyticsController::LevelName(9), "level_10");
}

TEST(AnalyticsRunTest, AWonAndALostRunAreReportedLineByLine) {
    TempFolder folder;
    // The fixed seed makes the runs repeatable, and the temporary data folder starts the player at
    // level 0, which the names level_1 and level_2 below depend on.
    Game game({.seed = 5, .dataFolder = folder.Path()});
    const fs::path file = folder.Path() / "analytics.jsonl";
    ASSERT_EQ(game.Host().PlayerLevel(), 0);

    game.PlayLevelOf(SectionJson("Plain", 20.0f));
    game.Go();
    ASSERT_TRUE(game.RunToEnd());
    ASSERT_EQ(game.State(), "GS_WON");
    // Each score is kept right after its own run, so the log can be compared with both once the
    // second run is over.
    const std::int64_t wonScore = game.Host().Score();
    game.Core().WinCurrencies();
    game.Host().App()->Quit();
    game.RunFrames(1);

    // The gate is the one element on this course, and it is what turns the run into a loss.
    game.PlayLevelOf(SectionJson("Gate", 20.0f, json::array({Element("gates/Threshold40", "Gate", {0, 0, 10})})));
    game.Go();
    ASSERT_TRUE(game.RunToEnd());
    ASSERT_EQ(game.State(), "GS_GAME_OVER");
    const std::int64_t lostScore = game.Host().Score();

    const LogLines log = ReadLog(file);
    EXPECT_EQ(log.unreadable, 0);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.front()["event"], "build");
    EXPECT_EQ(log.lines.front()["build"], toolkit::VersionUtils::GetVersionData()->GetVersionName());
    // The build line is split off so that the indexes below count run events only. The check above
    // that the log is not empty keeps this range valid.
    const std::vector<json> runs(log.lines.begin() + 1, log.lines.end());
    // The order differs by outcome: a win reports progression before the publisher, a loss the
    // publisher before progression. Starts and wins are filed under "game", while a loss is filed
    // under its level name.
    EXPECT_EQ(Summary(runs), (std::vector<std::string>{
                                 "publisher/level_start level_1",
                                 "analytics/progression start game",
                                 "analytics/progression complete game",
                                 "publisher/level_end level_1 completed",
                                 "publisher/level_start level_2",
                                 "analytics/progression start game",
                                 "publisher/level_end level_2 failed",
                                 "analytics/progression fail level_2",
                             }));
    // The comparison above does not stop the test, so this guards the indexes up to 7 used below.
    ASSERT_EQ(runs.size(), 8u);
    // A score above zero shows that the equal values below are not just a default of 0.
    EXPECT_GT(wonScore, 0);
    EXPECT_EQ(runs[2]["statusCode"], 2);
    EXPECT_EQ(runs[2]["score"], wonScore);
    EXPECT_EQ(runs[3]["score"], wonScore);
    EXPECT_EQ(runs[6]["score"], lostScore);
    EXPECT_EQ(runs[7]["statusCode"], 3);
    EXPECT_EQ(runs[7]["score"], lostScore);
    EXPECT_FALSE(runs[1].contains("score")) << "a start has no score";
    // The whole text must match: date and time, exactly three digits of milliseconds and a closing
    // Z. The build line is checked as well.
    const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (const json& line : log.lines) EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), utc)) << line;
}

// Records the calls both services receive, in one list.
class RecordingAnalytics : public game::ProgressionAnalytics {
public:
    // Both recorders keep a reference to the caller's list, which shows the order across the two
    // services. The list must outlive them.
    explicit RecordingAnalytics(std::vector<std::string>& calls) : calls_(calls) {}
    void SetBuild(const std::string&) override {}
    void AddProgressionEvent(ProgressionStatus status, const std::string& name, std::optional<int> score) override {
        // The score is added only when one was given, so an event without it ends at the name.
        calls_.push_back(std::string(StatusName(status)) + " " + name + (score ? " " + std::to_string(*score) : ""));
    }
    std::vector<std::string>& calls_;
};

class RecordingPublisher : public game::DesktopPublisherServices {
public:
    explicit RecordingPublisher(std::vector<std::string>& calls) : calls_(calls) {}
    void ReportLevelStart(const std::string& level) override { calls_.push_back("start " + level); }
    void ReportLevelEnd(bool completed, std::int64_t score, const std::string& level) override {
        calls_.push_back(std::string(completed ? "end " : "lost ") + level + " " + std::to_string(score));
    }
    std::vector<std::string>& calls_;
};

TEST(AnalyticsScoreTest, TheScoreSentIsClampedToA32BitCount) {
    std::vector<std::string> calls;
    // The recorders are installed before the game is built, so they are already in place when its
    // controllers start.
    game::ProgressionAnalytics::SetInstance(std::make_shared<RecordingAnalytics>(calls));
    game::PublisherServices::SetInstance(std::make_shared<RecordingPublisher>(calls));
    {
        Game game;
        auto* analytics = game.Host().GetScene().FindFirst<AnalyticsController>();
        ASSERT_NE(analytics, nullptr) << "the game scene carries the analytics controller";
        game.Core().CurrentLevelIdx = 6;
        // Five billion is above the largest 32-bit signed value and must arrive as 2147483647; the
        // -3 below must arrive as 0. The publisher gets the clamped numbers too, although its
        // score parameter is 64 bits wide.
        game.Core().scoreController->Score = 5'000'000'000;
        analytics->OnGameWon();
        game.Core().scoreController->Score = -3;
        analytics->OnGameOver();
    }
    // The game is already gone at the end of the block above. Dropping the recorders here keeps
    // the services from holding a reference to the local list after the test.
    game::ProgressionAnalytics::SetInstance(nullptr);
    game::PublisherServices::SetInstance(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete game 2147483647", "end level_7 2147483647", "lost level_7 0",
                                               "fail level_7 0"}));
}

class AnalyticsLogTest : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(AnalyticsLogTest, AFileThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
    // The data folder has to be set before the log is created, since the log takes its path from
    // there.
    engine::Paths::SetDataFolder(folder.Path());
    fs::create_directory(folder.Path() / AnalyticsLog::FileName);  // a folder where the file should be
    AnalyticsLog log;  // the data folder's file
    // The analytics object works through a pointer to the log, which is declared first and so
    // outlives it.
    game::DesktopProgressionAnalytics analytics(&log);
    engine::LogCapture logs;
    analytics.SetBuild("0.1");
    analytics.AddProgressionEvent(ProgressionStatus::Start, "game");
    analytics.AddProgressionEvent(ProgressionStatus::Fail, "level_1", 3);
    // Three reports are attempted and each would fail, yet only one warning may appear. It must
    // name the path, and nothing may be logged as an error.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, (folder.Path() / AnalyticsLog::FileName).string()));
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0u);
    // The data folder is a process-wide setting, so it is put back for the tests that follow.
    engine::Paths::Reset();
}

TEST_F(AnalyticsLogTest, ALineTornByAPowerCutStaysAloneAndLaterLinesAreWhole) {
    const fs::path file = folder.Path() / "analytics.jsonl";
    // The second record stops in the middle and has no line break, as after an interrupted write.
    ASSERT_TRUE(engine::FileIO::WriteAtomic(file, "{\"event\":\"build\"}\n{\"event\":\"progr"));
    AnalyticsLog log(file);
    EXPECT_TRUE(log.Append("level_start", {{"source", "publisher"}, {"level", "level_3"}}));
    EXPECT_TRUE(log.Append("level_end", {{"source", "publisher"}, {"level", "level_3"}}));
    const LogLines lines = ReadLog(file);
    // The next record has to begin on a new line. Glued to the torn text, level_start would be
    // lost with it, leaving two readable lines instead of three.
    EXPECT_EQ(lines.unreadable, 1);
    ASSERT_EQ(lines.lines.size(), 3u);
    EXPECT_EQ(lines.lines[0]["event"], "build");
    EXPECT_EQ(lines.lines[1]["level"], "level_3");
    EXPECT_EQ(lines.lines[2]["event"], "level_end");
}

}  // namespace

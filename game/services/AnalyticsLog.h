#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

// The desktop's analytics transport: one JSON object per line, appended to
// analytics.jsonl in the data folder:
//   {"event":"progression","source":"analytics","status":"complete","statusCode":2,
//    "name":"game","score":37,"time":"2025-03-01T10:22:33.123Z"}
// Each line is written whole with one append, so a crash never damages the
// lines before it; a line torn by a power cut is closed off by the next
// write, and readers skip what does not parse. Lines are not flushed to disk
// one by one: a frame never waits for the disk. A file that cannot be written
// is reported once and the game goes on without it.
class AnalyticsLog {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    // An empty path: the data folder's analytics.jsonl, looked up at each
    // write (the data folder is set at start-up).
    explicit AnalyticsLog(std::filesystem::path file = {});

    // Appends {"event": event, ...fields, "time": UTC now}; false when the
    // line could not be written.
    bool Append(std::string_view event, const nlohmann::ordered_json& fields);

    std::filesystem::path Path() const;

    // The one the desktop stand-ins share.
    static AnalyticsLog& Shared();
    // Now in UTC, "YYYY-MM-DDTHH:MM:SS.mmmZ".
    static std::string UtcNow();

private:
    void ReportOnce(const std::string& why);

    std::filesystem::path file_;
    bool reported_ = false;
};

}  // namespace game

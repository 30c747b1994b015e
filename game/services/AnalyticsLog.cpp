/*
 * Writes analytics events as lines of JSON to a file that is opened, appended to and closed again
 * for each event. Append builds the line in memory, checks whether the file's last line was left
 * unfinished, and then writes. Any failure makes Append return false, but just the first one per
 * log object reaches the engine's log.
 */
#include "game/services/AnalyticsLog.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace game {

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Whether the file ends inside a line (a write torn by a power cut); `fd`
// is open for reading too.
bool EndsMidLine(int fd) {
    struct stat info {};
    // An empty or unreadable file counts as complete, so no newline is put in front of the first
    // line.
    if (::fstat(fd, &info) != 0 || info.st_size <= 0) return false;
    char last = '\n';
    // pread takes its own offset, and a failed read returns false here.
    return ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::filesystem::path file) : file_(std::move(file)) {}

AnalyticsLog& AnalyticsLog::Shared() {
    static AnalyticsLog log;
    return log;
}

std::filesystem::path AnalyticsLog::Path() const {
    // Looked up on each call when no file was given, because the shared log may be built before
    // the data folder is known.
    return file_.empty() ? engine::Paths::DataFile(FileName) : file_;
}

std::string AnalyticsLog::UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Seconds and milliseconds come from the same clock reading, so they cannot fall on different
    // sides of a second.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // The date part is 19 characters and this adds 5 more, which fits the 40 with the terminator.
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

void AnalyticsLog::ReportOnce(const std::string& why) {
    if (reported_) return;
    reported_ = true;
    engine::Log::Warning("Analytics: cannot write " + Path().string() + ": " + why +
                         "; analytics events are not recorded");
}

bool AnalyticsLog::Append(std::string_view event, const nlohmann::ordered_json& fields) {
    // The ordered type keeps insertion order, so "event" leads the line. "time" is assigned last
    // and replaces a field of that name.
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = std::string(event);
    if (fields.is_object())
        for (const auto& [key, value] : fields.items()) line[key] = value;
    line["time"] = UtcNow();
    // With indent -1 the dump stays on one line, and line breaks inside strings are escaped. The
    // replace handler swaps invalid UTF-8 for a substitute character, where the default would
    // throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    const std::filesystem::path path = Path();
    // Read access is needed by EndsMidLine; O_APPEND puts each write at the file's current end.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        ReportOnce(ErrnoText(errno));
        return false;
    }
    if (EndsMidLine(fd)) text.insert(text.begin(), '\n');
    // One append of the whole line; the loop only finishes a short write.
    const char* data = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            ReportOnce(ErrnoText(errno));
            ok = false;
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    ::close(fd);
    return ok;
}

}  // namespace game

/*
 * Sends each log line to a single process-wide sink if one is set, otherwise to standard error.
 * The level functions all forward to Write, which makes that choice. LogCapture uses the same
 * mechanism: it swaps in a sink that stores lines and puts the former one back when destroyed.
 */
#include "engine/platform/Log.h"

#include <cstdio>

namespace engine {

namespace {
// A function-local static is built on first use, so logging also works from other static
// initialisers.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    if (auto& sink = CurrentSink()) {
        sink(level, message, context);
        return;
    }
    // Relies on the enumerators' order: with a minimum of Warning (1), Info (0) is dropped and
    // Error (2) passes.
    if (static_cast<int>(level) < static_cast<int>(MinimumLevel())) return;
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::Info(std::string_view m, const Object* c) { Write(LogLevel::Info, m, c); }
void Log::Warning(std::string_view m, const Object* c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const Object* c) { Write(LogLevel::Error, m, c); }
void Log::Exception(std::string_view m, const Object* c) { Write(LogLevel::Exception, m, c); }

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) { MinimumLevel() = level; }

LogCapture::LogCapture() {
    // The sink holds this, so the object must stay at its address while installed. The text is
    // copied because the view may not outlive the call.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view message, const Object*) {
        lines_.push_back({level, std::string(message)});
    });
}

// Nested captures must end in reverse order; otherwise the inner one would reinstall the sink of
// an outer one already destroyed.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines_)
        if (line.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& line : lines_)
        if (line.level == level && line.message.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& line : lines_) n += line.level == level;
    return n;
}

}  // namespace engine

#pragma once

#include <deque>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace automation {

class GameHost;

// Automation over JSON lines: one command in, one answer out. Commands:
//   {"cmd":"state"}  {"cmd":"go"}  {"cmd":"advance","seconds":S} or "frames":N
//   {"cmd":"touch","phase":"down|move|up","x":X,"y":Y}  (0..1 screen coordinates, y up)
//   {"cmd":"tap","path":"Root/Child/Button"}  {"cmd":"save"}  {"cmd":"quit"}
// Every answer has "ok"; a bad command answers {"ok":false,"error":...} and
// the session goes on.
class ControlSession {
public:
    explicit ControlSession(GameHost& host);

    // Handles one line; returns the answer (compact JSON, no newline).
    std::string Handle(const std::string& line);
    bool QuitRequested() const { return quit_; }

    // Feeds the queued touches into the frame about to run (wired into the
    // backend's input hook).
    void FeedInput();

private:
    nlohmann::json Execute(const nlohmann::json& command);
    nlohmann::json Advance(const nlohmann::json& command);
    nlohmann::json Touch(const nlohmann::json& command);
    nlohmann::json Tap(const nlohmann::json& command);
    nlohmann::json Save();

    struct TouchEvent {
        int phase;  // engine::TouchPhase
        glm::vec2 pixels;
    };
    GameHost& host_;
    std::deque<TouchEvent> pendingTouches_;
    bool fingerDown_ = false;
    bool quit_ = false;
};

}  // namespace automation

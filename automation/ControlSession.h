#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "automation/TapQueue.h"

namespace engine {
class Button;
}

namespace automation {

class GameHost;

// Automation over JSON lines: one command in, one answer out. Commands:
//   {"cmd":"state"}  {"cmd":"go"}  {"cmd":"advance","seconds":S} or "frames":N
//   {"cmd":"touch","phase":"down|move|up","x":X,"y":Y}  (0..1 screen coordinates, y up)
//   {"cmd":"ui"}  the shown menus and every visible button
//   {"cmd":"tap","path":"UI/MainMenu/Play"}  a finger on the button's centre, through the hit test
//   {"cmd":"back"}  the back key
//   {"cmd":"screenshot","path":"shot.png"}  (in a window only)
//   {"cmd":"debug","action":"rich"}  a debug panel shortcut: rich, poor, finish, level_up, key,
//       restart, quit_level, force_level ("section"), force_cohort ("cohort"), force_ambiance ("ambiance")
//   {"cmd":"save"}  {"cmd":"quit"}
// Every answer has "ok"; a bad command answers {"ok":false,"error":...} and
// the session goes on.
class ControlSession {
public:
    // Writes a PNG of the next frame; answers an error text, empty when written.
    using ScreenshotTaker = std::function<std::string(const std::string& path)>;

    // Runs the start-up frames until the main menu is up, so that the first
    // command already finds it.
    explicit ControlSession(GameHost& host);

    // Handles one line; returns the answer (compact JSON, no newline).
    std::string Handle(const std::string& line);
    bool QuitRequested() const { return quit_; }
    void SetScreenshotTaker(ScreenshotTaker taker) { screenshot_ = std::move(taker); }

    // Feeds the queued touches into the frame about to run (wired into the
    // backend's input hook).
    void FeedInput();

private:
    nlohmann::json Execute(const nlohmann::json& command);
    nlohmann::json HouseJson();
    nlohmann::json Advance(const nlohmann::json& command);
    nlohmann::json Touch(const nlohmann::json& command);
    nlohmann::json Ui();
    nlohmann::json Tap(const nlohmann::json& command);
    nlohmann::json TapCall(const std::string& call, const std::string& what);
    nlohmann::json PressButton(engine::Button& button);
    nlohmann::json Back();
    nlohmann::json Screenshot(const nlohmann::json& command);
    nlohmann::json Save();
    nlohmann::json Debug(const nlohmann::json& command);
    // Runs frames until the queued touches have all reached the game.
    void Drain();

    GameHost& host_;
    TapQueue touches_;
    bool fingerDown_ = false;
    bool quit_ = false;
    bool backPending_ = false;
    ScreenshotTaker screenshot_;
};

}  // namespace automation

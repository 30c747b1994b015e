#include "automation/ControlSession.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/FileIO.h"
#include "engine/ui/Button.h"
#include "game/app/AppController.h"
#include "game/app/SavedDataController.h"
#include "automation/GameHost.h"

namespace automation {

using namespace game;

namespace {
nlohmann::json Fail(const std::string& error) { return {{"ok", false}, {"error", error}}; }
constexpr int kMaxAdvanceFrames = 60 * 60 * 30;  // half an hour of game per command
}  // namespace

ControlSession::ControlSession(GameHost& host) : host_(host) {
    host_.Backend().feedInput = [this] { FeedInput(); };
}

std::string ControlSession::Handle(const std::string& line) {
    nlohmann::json answer;
    try {
        nlohmann::json command = nlohmann::json::parse(line);
        answer = command.is_object() ? Execute(command) : Fail("a command is a JSON object such as {\"cmd\":\"state\"}");
    } catch (const nlohmann::json::parse_error&) {
        answer = Fail("not JSON: " + line.substr(0, 80));
    } catch (const nlohmann::json::exception& e) {
        answer = Fail(std::string("bad command: ") + e.what());
    }
    return answer.dump();
}

nlohmann::json ControlSession::Execute(const nlohmann::json& command) {
    if (!command.contains("cmd") || !command["cmd"].is_string()) return Fail("missing \"cmd\"");
    const std::string cmd = command["cmd"].get<std::string>();
    if (cmd == "state") {
        nlohmann::json state = host_.StateJson();
        state["ok"] = true;
        return state;
    }
    if (cmd == "go") {
        if (!host_.App()) return Fail("no application controller");
        if (host_.StateName() != "GS_WARMUP") return Fail("a run can start only from GS_WARMUP, not " + host_.StateName());
        host_.App()->Go();
        return {{"ok", true}, {"state", host_.StateName()}};
    }
    if (cmd == "advance") return Advance(command);
    if (cmd == "touch") return Touch(command);
    if (cmd == "tap") return Tap(command);
    if (cmd == "save") return Save();
    if (cmd == "quit") {
        quit_ = true;
        return {{"ok", true}};
    }
    return Fail("unknown command '" + cmd + "'");
}

nlohmann::json ControlSession::Advance(const nlohmann::json& command) {
    int frames = 0;
    if (command.contains("frames") && command["frames"].is_number_integer()) {
        frames = command["frames"].get<int>();
    } else if (command.contains("seconds") && command["seconds"].is_number()) {
        double seconds = command["seconds"].get<double>();
        if (!std::isfinite(seconds)) return Fail("\"seconds\" must be a finite number");
        frames = static_cast<int>(std::lround(seconds * 60.0));
    } else {
        return Fail("advance needs \"seconds\" or \"frames\"");
    }
    if (frames < 0 || frames > kMaxAdvanceFrames)
        return Fail("advance takes 0 to " + std::to_string(kMaxAdvanceFrames) + " frames");
    int run = host_.RunFrames(frames);
    return {{"ok", true}, {"frames", run}, {"time", engine::Time::GameTime()}, {"state", host_.StateName()}};
}

nlohmann::json ControlSession::Touch(const nlohmann::json& command) {
    if (!command.contains("phase") || !command["phase"].is_string()) return Fail("touch needs \"phase\"");
    const std::string phase = command["phase"].get<std::string>();
    auto coordinate = [&](const char* key, float& out) {
        if (!command.contains(key) || !command[key].is_number()) return false;
        out = command[key].get<float>();
        return std::isfinite(out) && out >= 0.0f && out <= 1.0f;
    };
    float x = 0, y = 0;
    if (!coordinate("x", x) || !coordinate("y", y)) return Fail("touch needs \"x\" and \"y\" from 0 to 1");
    glm::vec2 pixels(x * static_cast<float>(engine::Input::ScreenWidth()),
                     y * static_cast<float>(engine::Input::ScreenHeight()));
    engine::TouchPhase p;
    if (phase == "down") {
        if (fingerDown_) return Fail("the finger is already down");
        p = engine::TouchPhase::Began;
        fingerDown_ = true;
    } else if (phase == "move") {
        if (!fingerDown_) return Fail("no finger is down");
        p = engine::TouchPhase::Moved;
    } else if (phase == "up") {
        if (!fingerDown_) return Fail("no finger is down");
        p = engine::TouchPhase::Ended;
        fingerDown_ = false;
    } else {
        return Fail("phase must be down, move or up");
    }
    pendingTouches_.push_back({static_cast<int>(p), pixels});
    return {{"ok", true}};
}

void ControlSession::FeedInput() {
    // One change per frame, so that every phase is seen by the game.
    if (pendingTouches_.empty()) return;
    TouchEvent e = pendingTouches_.front();
    pendingTouches_.pop_front();
    engine::Input::FeedTouch(0, e.pixels, static_cast<engine::TouchPhase>(e.phase));
}

nlohmann::json ControlSession::Tap(const nlohmann::json& command) {
    if (!command.contains("path") || !command["path"].is_string()) return Fail("tap needs \"path\"");
    const std::string path = command["path"].get<std::string>();
    engine::SceneObject* node = host_.GetScene().FindByPath(path);
    if (!node) return Fail("no node '" + path + "'");
    auto* button = node->GetComponent<engine::Button>();
    if (!button) return Fail("'" + path + "' is not a button");
    if (!button->Click()) return Fail("'" + path + "' cannot be tapped now");
    return {{"ok", true}};
}

nlohmann::json ControlSession::Save() {
    AppController* app = host_.App();
    if (!app || !app->savedDataController) return Fail("no save controller");
    auto text = engine::FileIO::ReadAll(app->savedDataController->FullPath());
    if (!text) return Fail("the save file cannot be read");
    return {{"ok", true}, {"save", *text}};
}

}  // namespace automation

/*
 * Turns one line of JSON into one action on the hosted game and one line of JSON in answer. Handle
 * parses the text, Execute picks a handler by "cmd", and the handler reads the game or runs frames
 * of it. Touches and the back key are not applied at once: they wait in touches_ and backPending_
 * until a running frame calls FeedInput through the backend's hook. Tap and back therefore run
 * frames themselves through Drain, while touch only queues and needs a later command that runs
 * frames. Refusals come back as "ok" false with an error text.
 */
#include "automation/ControlSession.h"

#include <cmath>

#include "automation/GameHost.h"
#include "automation/UiInspector.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/FileIO.h"
#include "engine/ui/Button.h"
#include "game/app/AppController.h"
#include "game/app/SavedDataController.h"
#include "game/meta/House.h"
#include "game/meta/HouseBuildingController.h"
#include "game/meta/Room.h"
#include "game/ui/debug/DebugActions.h"

namespace automation {

using namespace game;

namespace {
nlohmann::json Fail(const std::string& error) { return {{"ok", false}, {"error", error}}; }
// 108000 frames. Advance counts 60 frames to the second, so the same limit reads as 1800 in
// "seconds".
constexpr int kMaxAdvanceFrames = 60 * 60 * 30;  // half an hour of game per command
constexpr int kStartupFrames = 60 * 10;          // start-up gives up waiting for the menu after this
// Bounds the wait in Drain, so a queue that does not empty cannot hold up the answer for good.
constexpr int kDrainFrames = 8;

// Outside input may hold any bytes: keep what is printable ASCII, so that an
// answer quoting it is always valid JSON text.
std::string Excerpt(const std::string& text) {
    std::string out;
    // Works byte by byte on at most 80 bytes, so a letter that takes two bytes in UTF-8 comes out
    // as two question marks.
    for (unsigned char c : text.substr(0, 80)) out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    return out;
}
}  // namespace

// The hook goes in before the first frame runs, and it captures this, so the session must stay
// alive and in place for as long as the backend may call it. The loop stops at the first menu
// shown; after 600 frames without one the constructor returns all the same and raises no error.
ControlSession::ControlSession(GameHost& host) : host_(host) {
    host_.Backend().feedInput = [this] { FeedInput(); };
    for (int i = 0; i < kStartupFrames && host_.ShownMenus().empty(); ++i) host_.RunFrame();
}

std::string ControlSession::Handle(const std::string& line) {
    nlohmann::json answer;
    try {
        nlohmann::json command = nlohmann::json::parse(line);
        answer = command.is_object() ? Execute(command) : Fail("a command is a JSON object such as {\"cmd\":\"state\"}");
    } catch (const nlohmann::json::parse_error&) {
        // This handler has to come before the general one: parse_error derives from exception,
        // which would otherwise take unreadable text too. The general one answers for library
        // errors thrown while a command is carried out.
        answer = Fail("not JSON: " + Excerpt(line));
    } catch (const nlohmann::json::exception& e) {
        answer = Fail(std::string("bad command: ") + e.what());
    }
    // Indent -1 keeps the answer on one line. The replace handler swaps invalid UTF-8 for a
    // substitute character where the default would throw, and this call stands outside the try
    // block. Save can put the raw bytes of a file in here.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json ControlSession::Execute(const nlohmann::json& command) {
    if (!command.contains("cmd") || !command["cmd"].is_string()) return Fail("missing \"cmd\"");
    const std::string cmd = command["cmd"].get<std::string>();
    if (cmd == "state") {
        nlohmann::json state = host_.StateJson();
        state["house"] = HouseJson();
        state["ok"] = true;
        return state;
    }
    if (cmd == "go") {
        // The state is checked first, so that a refusal names the state the game is in rather than
        // just a button that was not found.
        if (host_.StateName() != "GS_WARMUP") return Fail("a run can start only from GS_WARMUP, not " + host_.StateName());
        return TapCall("UIMainMenu.StartGame", "the start button");
    }
    if (cmd == "advance") return Advance(command);
    if (cmd == "touch") return Touch(command);
    if (cmd == "ui") return Ui();
    if (cmd == "tap") return Tap(command);
    if (cmd == "back") return Back();
    if (cmd == "screenshot") return Screenshot(command);
    if (cmd == "save") return Save();
    if (cmd == "debug") return Debug(command);
    if (cmd == "quit") {
        // Only raises a flag, so the quit command still gets its answer.
        quit_ = true;
        return {{"ok", true}};
    }
    return Fail("unknown command '" + Excerpt(cmd) + "'");
}

nlohmann::json ControlSession::HouseJson() {
    // Each room of the house model as saved: its id and level (none without a house).
    nlohmann::json rooms = nlohmann::json::array();
    AppController* app = host_.App();
    HouseBuildingController* house = app ? app->houseBuildingController.get() : nullptr;
    // A missing app, controller or house each leads to an empty array, and null entries in Rooms
    // are skipped.
    if (House* model = house ? house->CurrentHouse.Get() : nullptr)
        for (const auto& room : model->Rooms)
            if (room) rooms.push_back({{"id", room->id}, {"level", house->GetRoomLevel(*room)}});
    return rooms;
}

nlohmann::json ControlSession::Advance(const nlohmann::json& command) {
    // Counts arrive as JSON numbers of any size or kind: read them wide and
    // check the range before anything narrows them.
    const std::string frameRange = "\"frames\" takes a whole number from 0 to " + std::to_string(kMaxAdvanceFrames);
    const std::string secondRange = "\"seconds\" takes a number from 0 to " + std::to_string(kMaxAdvanceFrames / 60);
    const bool hasFrames = command.contains("frames"), hasSeconds = command.contains("seconds");
    // Equal flags mean that both keys or neither were given, and both cases are refused.
    if (hasFrames == hasSeconds) return Fail("advance needs either \"seconds\" or \"frames\"");
    int frames = 0;
    if (hasFrames) {
        const nlohmann::json& value = command["frames"];
        if (!value.is_number()) return Fail(frameRange);
        const double count = value.get<double>();
        // The kind of JSON number does not matter, only its value: 2.0 passes as 2, while 2.5 is
        // refused because it differs from its floor.
        if (!std::isfinite(count) || count != std::floor(count) || count < 0 || count > kMaxAdvanceFrames)
            return Fail(frameRange);
        frames = static_cast<int>(count);
    } else {
        const nlohmann::json& value = command["seconds"];
        if (!value.is_number()) return Fail(secondRange);
        const double seconds = value.get<double>();
        if (!std::isfinite(seconds) || seconds < 0 || seconds * 60.0 > kMaxAdvanceFrames) return Fail(secondRange);
        // Rounds to the nearest frame: 0.5 seconds gives 30 frames, 0.01 gives 0.6 and so 1, 0.008
        // gives 0.48 and so none.
        frames = static_cast<int>(std::lround(seconds * 60.0));
    }
    // The answer carries the count RunFrames returned, not the count asked for.
    int run = host_.RunFrames(frames);
    return {{"ok", true}, {"frames", run}, {"time", engine::Time::GameTime()}, {"state", host_.StateName()}};
}

// Queues one phase of a finger held across commands and runs no frame. fingerDown_ follows what
// has been queued, which may be ahead of what the game has seen. It changes only after the
// coordinates have passed, so a refused command leaves the finger as it was.
nlohmann::json ControlSession::Touch(const nlohmann::json& command) {
    if (!command.contains("phase") || !command["phase"].is_string()) return Fail("touch needs \"phase\"");
    const std::string phase = command["phase"].get<std::string>();
    auto coordinate = [&](const char* key, float& out) {
        if (!command.contains(key) || !command[key].is_number()) return false;
        // The value is written before its range is checked, so the caller may use it only when the
        // lambda returns true.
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
    touches_.Push(pixels, p);
    return {{"ok", true}};
}

void ControlSession::FeedInput() {
    // One change per frame, so that every phase is seen by the game.
    touches_.FeedNext();
    // The key goes down and up within one feed, and clearing the flag makes each request a single
    // press.
    if (backPending_) {
        engine::Input::FeedKeyDown(engine::Key::Back);
        engine::Input::FeedKeyUp(engine::Key::Back);
        backPending_ = false;
    }
}

// Runs frames until the queued input has gone out, at most 8, then always one more. A lone back
// press takes two: one feeds the key, one lets the game react. Commands that drain therefore move
// the game forward.
void ControlSession::Drain() {
    for (int i = 0; i < kDrainFrames && (!touches_.Empty() || backPending_); ++i) host_.RunFrame();
    host_.RunFrame();  // the frame that reacts to the release
}

nlohmann::json ControlSession::Ui() {
    nlohmann::json buttons = nlohmann::json::array();
    // Centres are divided by the screen size, giving the same fractions that touch takes, so a
    // button's x and y can be sent straight back.
    for (const VisibleButton& b : UiInspector::VisibleButtons(host_.GetScene()))
        buttons.push_back({{"path", b.path},
                           {"label", b.label},
                           {"interactable", b.interactable},
                           {"calls", b.calls},
                           {"x", b.centre.x / static_cast<float>(engine::Input::ScreenWidth())},
                           {"y", b.centre.y / static_cast<float>(engine::Input::ScreenHeight())}});
    return {{"ok", true}, {"menus", host_.ShownMenus()}, {"buttons", buttons}};
}

// Shared end of tap and go. A finger held by touch is refused first, since the tap goes through
// the same queue and would mix with it. The press goes in as a touch at the button's centre, not
// as a call to its click. Do not use the button after Drain, as the frames it runs may change the
// scene. "ok" means the tap was sent; the state and menus, read afterwards, show what came of it.
nlohmann::json ControlSession::PressButton(engine::Button& button) {
    if (fingerDown_) return Fail("the finger is down: lift it first");
    if (auto why = UiInspector::WhyNotTappable(button))
        return Fail("'" + UiInspector::PathOf(button.Owner()) + "' cannot be tapped: " + *why);
    const auto seen = UiInspector::Describe(button);
    touches_.Tap(seen->centre);
    Drain();
    return {{"ok", true}, {"state", host_.StateName()}, {"menus", host_.ShownMenus()}};
}

nlohmann::json ControlSession::Tap(const nlohmann::json& command) {
    if (!command.contains("path") || !command["path"].is_string()) return Fail("tap needs \"path\"");
    const std::string path = command["path"].get<std::string>();
    engine::SceneObject* node = host_.GetScene().FindByPath(path);
    if (!node) return Fail("no node '" + Excerpt(path) + "'");
    auto* button = node->GetComponent<engine::Button>();
    if (!button) return Fail("'" + Excerpt(path) + "' is not a button");
    return PressButton(*button);
}

// Finds the button by what its click calls, so the caller needs no scene path; the other text
// serves only the error message.
nlohmann::json ControlSession::TapCall(const std::string& call, const std::string& what) {
    engine::Button* button = UiInspector::FindTappable(host_.GetScene(), call);
    if (!button) return Fail(what + " (" + call + ") is not on screen to tap");
    return PressButton(*button);
}

nlohmann::json ControlSession::Back() {
    backPending_ = true;
    Drain();
    return {{"ok", true}, {"menus", host_.ShownMenus()}};
}

nlohmann::json ControlSession::Screenshot(const nlohmann::json& command) {
    // An empty callback means that nothing can take pictures. When it is set, it returns an error
    // text, empty on success.
    if (!screenshot_) return Fail("screenshots need the window (run without --headless)");
    if (!command.contains("path") || !command["path"].is_string()) return Fail("screenshot needs \"path\"");
    const std::string error = screenshot_(command["path"].get<std::string>());
    if (!error.empty()) return Fail("the screenshot was not written: " + error);
    return {{"ok", true}};
}

nlohmann::json ControlSession::Save() {
    AppController* app = host_.App();
    if (!app || !app->savedDataController) return Fail("no save controller");
    // Reads the file on disk, so the answer holds what was last written there, passed on as one
    // string without being parsed.
    auto text = engine::FileIO::ReadAll(app->savedDataController->FullPath());
    if (!text) return Fail("the save file cannot be read");
    return {{"ok", true}, {"save", *text}};
}

}  // namespace automation

namespace automation {

nlohmann::json ControlSession::Debug(const nlohmann::json& command) {
    if (!command.contains("action") || !command["action"].is_string()) return Fail("debug needs \"action\"");
    const std::string action = command["action"].get<std::string>();
    // The argument an action names its choice by, when it takes one.
    auto argument = [&](const char* key, std::string& out) {
        // Only a missing or non-string value is refused here; an empty string counts as given,
        // which force_cohort relies on.
        if (!command.contains(key) || !command[key].is_string()) return false;
        out = command[key].get<std::string>();
        return true;
    };
    game::DebugActions actions(host_.App());
    std::string why;
    std::string choice;
    if (action == "rich") {
        why = actions.Rich();
    } else if (action == "poor") {
        why = actions.Poor();
    } else if (action == "finish") {
        why = actions.Finish();
    } else if (action == "level_up") {
        why = actions.LevelUp();
    } else if (action == "key") {
        why = actions.Key();
    } else if (action == "restart") {
        why = actions.Restart();
    } else if (action == "quit_level") {
        why = actions.QuitLevel();
    } else if (action == "force_level") {
        if (!argument("section", choice)) return Fail("force_level needs \"section\": a section's name");
        why = actions.ForceLevel(choice);
    } else if (action == "force_cohort") {
        if (!argument("cohort", choice)) return Fail("force_cohort needs \"cohort\": a cohort's name, \"\" for none");
        why = actions.ForceCohort(choice);
    } else if (action == "force_ambiance") {
        if (!argument("ambiance", choice)) return Fail("force_ambiance needs \"ambiance\": an ambiance's id");
        why = actions.ForceAmbiance(choice);
    } else {
        return Fail("unknown debug action '" + Excerpt(action) +
                    "'; known: rich, poor, finish, level_up, key, restart, quit_level, force_level, force_cohort, "
                    "force_ambiance");
    }
    // Each action returns its reason for refusing, or an empty text when done. No frame is run
    // here, so the state and menus are those right after the action; effects that need frames show
    // after an advance.
    if (!why.empty()) return Fail(Excerpt(action) + ": " + why);
    return {{"ok", true}, {"state", host_.StateName()}, {"menus", host_.ShownMenus()}};
}

}  // namespace automation

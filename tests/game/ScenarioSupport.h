#pragma once

// Whole-game scenarios: the real game scene and assets in a headless host, on
// a data folder of its own, driven frame by frame with a scripted finger.

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/serial/AssetDatabase.h"
#include "game/app/AppController.h"
#include "automation/GameHost.h"
#include "game/player/MovePlayer.h"
#include "game/player/Player.h"
#include "game/player/RichManagePlayer.h"
#include "game/run/CoreController.h"
#include "game/run/Section.h"

namespace scenario {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr int kFps = 60;
constexpr int kLevelFrames = 120 * kFps;  // far more than any level takes to run
constexpr float kStartLength = 20.0f;     // the opening section's length (sections/Start)

// A fresh folder under the temporary directory, removed with the object.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "fd-scenario-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// One finger, scripted ahead: each queued change is fed in its own frame so
// the game sees every phase; between changes the finger rests where it is.
class Finger {
public:
    void Down(glm::vec2 pixels) { Queue(engine::TouchPhase::Began, pixels); }
    void MoveTo(glm::vec2 pixels) { Queue(engine::TouchPhase::Moved, pixels); }
    void MoveBy(float dx) { MoveTo(last_ + glm::vec2(dx, 0.0f)); }
    void Up() { Queue(engine::TouchPhase::Ended, last_); }
    glm::vec2 Position() const { return last_; }

    void Feed() {
        if (pending_.empty()) return;
        auto [phase, pixels] = pending_.front();
        pending_.pop_front();
        engine::Input::FeedTouch(0, pixels, phase);
    }

private:
    void Queue(engine::TouchPhase phase, glm::vec2 pixels) {
        pending_.emplace_back(phase, pixels);
        last_ = pixels;
    }
    std::deque<std::pair<engine::TouchPhase, glm::vec2>> pending_;
    glm::vec2 last_{0.0f};
};

// A straight test section `length` long like the designers' ones: floor on
// "Ground", walls on "Wall" (inner faces at +-3, the level width being 6),
// its end node at the far end, and `children` placed on it.
inline json SectionJson(const std::string& name, float length, json children = json::array()) {
    auto box = [](const std::string& n, const std::string& layer, json pos, json scale) {
        return json{{"name", n},
                    {"layer", layer},
                    {"position", pos},
                    {"scale", scale},
                    {"components", json::array({{{"type", "BoxCollider"}}})}};
    };
    const float mid = length / 2.0f;
    json nodes = json::array({box("Floor", "Ground", {0, -0.25, mid}, {6.0, 0.5, length}),
                              box("WallL", "Wall", {-3.25, 0.35, mid}, {0.5, 0.7, length}),
                              box("WallR", "Wall", {3.25, 0.35, mid}, {0.5, 0.7, length})});
    for (const json& c : children) nodes.push_back(c);
    nodes.push_back({{"name", "End"}, {"position", {0, 0, length}}});
    return {{"name", name},
            {"components", json::array({{{"type", "Section"}, {"difficulty", 1}, {"endLevel", "#End"}}})},
            {"children", nodes}};
}

// A test name made of a template path ("pickups/Cash5" -> "pickups_Cash5").
inline std::string NameOf(std::string path) {
    std::replace(path.begin(), path.end(), '/', '_');
    return path;
}

// A copy of one of the real element templates ("pickups/Cash5", ...).
inline json Element(const std::string& templatePath, const std::string& name, glm::vec3 pos, json set = nullptr) {
    json node = {{"instance", "@" + templatePath}, {"name", name}, {"position", {pos.x, pos.y, pos.z}}};
    if (!set.is_null()) node["set"] = set;
    return node;
}

struct GameOptions {
    std::uint32_t seed = 1;
    fs::path dataFolder;  // empty: a fresh one of the game's own
    // The default game (no cohort) unless told; nullopt lets a new player draw one.
    std::optional<std::string> cohort = std::string();
    bool dev = false;  // a development run (--dev)
    fs::path assetsFolder = {};  // empty: the shipped assets
    bool watch = false;     // live reload of edited asset files
};

// The game on its own data folder, started and warmed up on the player's
// level. Collects the log; a logged error fails the test.
class Game {
public:
    explicit Game(GameOptions options = {}) {
        if (options.dataFolder.empty()) {
            ownFolder_ = std::make_unique<TempFolder>();
            options.dataFolder = ownFolder_->Path();
        }
        automation::HostOptions host;
        host.assetsFolder = options.assetsFolder.empty() ? fs::path(FD_SOURCE_DIR "/assets") : options.assetsFolder;
        host.watch = options.watch;
        host.dataFolder = options.dataFolder;
        host.seed = options.seed;
        host.cohort = options.cohort;
        host.dev = options.dev;
        // The scenarios' finger positions are in pixels of a 1080x1920 phone.
        host.screenWidth = 1080;
        host.screenHeight = 1920;
        host_ = std::make_unique<automation::GameHost>(host);
        host_->Backend().feedInput = [this] { finger.Feed(); };
        host_->RunFrame();  // the application starts and warms up the level
    }

    ~Game() {
        for (const auto& line : log_.Lines())
            if (line.level == engine::LogLevel::Error || line.level == engine::LogLevel::Exception)
                ADD_FAILURE() << "logged: " << line.message;
        host_.reset();
        engine::Random::SetSessionSeed(std::nullopt);
        engine::Application::Reset();
        engine::Prefs::ResetForTests();
        engine::Paths::Reset();
        engine::Input::Reset();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    automation::GameHost& Host() { return *host_; }
    // Every line logged since the game was made.
    const engine::LogCapture& Log() const { return log_; }
    game::CoreController& Core() { return *host_->Core(); }
    std::string State() const { return host_->StateName(); }

    game::Player* Character() { return host_->Core() ? host_->Core()->CurrentPlayer.Get() : nullptr; }
    game::RichManagePlayer& Rich() { return *Character()->richManagePlayer; }
    // Distance run along the (straight) track.
    float Distance() { return Character()->GetTransform().Position().z; }
    // The sideways offset from the centre line.
    float Lateral() { return Character()->movePlayer->toMove->GetTransform().LocalPosition().x; }

    // Next build: the opening, these sections, the finish; warms up again.
    void PlayLevelOf(const std::vector<std::string>& body) {
        std::vector<engine::Ref<game::Section>> sections;
        for (const std::string& path : body) {
            engine::SceneObject* t = engine::AssetDatabase::Default().LoadTemplate(path);
            sections.push_back(t ? t->GetComponent<game::Section>() : nullptr);
        }
        Core().debugForcedLevel = sections;
        host_->App()->Quit();
        host_->RunFrame();
        // The level really is the one asked for: opening, body, finish.
        const std::vector<std::string> names = host_->SectionNames();
        std::vector<std::string> bodyNames;
        for (const auto& s : sections) bodyNames.push_back(s ? s->Owner().Name() : "(missing)");
        if (names.size() != body.size() + 2 || !std::equal(bodyNames.begin(), bodyNames.end(), names.begin() + 1))
            ADD_FAILURE() << "the level built is not the one asked for";
    }
    // A test-only section made from `SectionJson`, then a level of it alone.
    void PlayLevelOf(const json& section) {
        const std::string path = "test/" + section["name"].get<std::string>();
        engine::AssetDatabase::Default().AddTemplate(path, section);
        PlayLevelOf(std::vector<std::string>{path});
    }

    void Go() { host_->App()->Go(); }

    // Runs frames until `done` holds (checked after each frame).
    bool RunUntil(const std::function<bool()>& done, int maxFrames = kLevelFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            host_->RunFrame();
        }
        return done();
    }
    void RunFrames(int frames) { host_->RunFrames(frames); }
    // Until the run is won or lost.
    bool RunToEnd() {
        return RunUntil([this] { return State() == "GS_WON" || State() == "GS_GAME_OVER"; });
    }
    // Until the shown richness has reached its target.
    void SettleRichness() {
        RunUntil([this] { return Rich().RichPoor() == Rich().TargetRichPoor(); }, 10 * kFps);
    }

    Finger finger;

private:
    engine::LogCapture log_;  // first in, last out: sees the host's whole life
    std::unique_ptr<TempFolder> ownFolder_;
    std::unique_ptr<automation::GameHost> host_;
};

}  // namespace scenario

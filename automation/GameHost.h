#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/Scene.h"

namespace game {
class AppController;
class CoreController;
}  // namespace game

namespace toolkit {
class UIFakeVideoAd;
class UIMenusController;
}  // namespace toolkit

namespace engine {
class AssetDatabase;
class AssetReloader;
}  // namespace engine

namespace automation {

// --cohort named a cohort the content does not run.
struct UnknownCohort : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct HostOptions {
    std::filesystem::path assetsFolder;   // empty: the engine's default
    std::filesystem::path dataFolder;     // empty: the user's data folder
    std::optional<std::uint32_t> seed;
    std::optional<std::string> cohort;
    // Headless runs lay the interface out at this size, so taps land where
    // they would in a window of the same size.
    int screenWidth = 540, screenHeight = 960;
    std::string lang;  // a language code; empty: the system's language
    bool ads = true;   // false: no ad is ever available
    bool dev = false;  // a development run (engine::Application::IsEditor): the debug panel needs no password
    std::string scenePath = "scenes/Game";
    // Reload edited asset files between frames (designers' live reload).
    bool watch = false;
};

// The whole game in one object: types registered, the game scene loaded into
// a live scene, a headless backend to drive it, and read access to what a
// player would see. Used by the executable, the bot and the scenario tests.
// A window can take over the frames (SetFrameRunner): the scene, the input
// hook of Backend() and everything that reads the game stay the same.
class GameHost {
public:
    // The content's A/B cohorts, which the desktop publisher services run.
    static constexpr const char* CohortsPath = "defs/ABCohorts";

    // Throws engine::LoadError when the designers' data is broken and
    // UnknownCohort when options.cohort is not one the content runs.
    explicit GameHost(const HostOptions& options);
    ~GameHost();

    engine::Scene& GetScene() { return *scene_; }
    engine::HeadlessBackend& Backend() { return *backend_; }
    game::AppController* App() const;
    game::CoreController* Core() const;

    // One frame: the frame runner's when one is set, else the headless clock's.
    // With watch on, edited asset files are reloaded first.
    void RunFrame();
    // Runs frames until `frames` have passed or the application asked to
    // quit; returns the frames run.
    int RunFrames(int frames);
    // Hands the frames to another backend. `runFrame` runs one whole frame of
    // GetScene() and calls Backend().feedInput on the way. Empty: headless again.
    void SetFrameRunner(std::function<void()> runFrame) { frameRunner_ = std::move(runFrame); }

    // What the run looks like now.
    std::string StateName() const;    // "GS_WARMUP", ... or "" before the first warm-up
    std::int64_t PlayerLevel() const;
    int Richness() const;
    std::int64_t Score() const;
    std::int64_t Coins() const;
    int Keys() const;
    // The id of the ambiance on screen, "" without one.
    std::string AmbianceId() const;
    std::vector<std::string> SectionNames() const;
    // The names of the menus shown, oldest first (the interface's popup stack).
    std::vector<std::string> ShownMenus() const;
    // Whether a simulated video or interstitial covers the screen.
    bool AdShown() const;
    nlohmann::json StateJson() const;

    // The live reload of --watch; null when off or when it could not start.
    engine::AssetReloader* Reloader() const { return reloader_.get(); }

private:
    static void InstallCohortService(const HostOptions& options, engine::AssetDatabase& assets);
    void StartWatching(engine::AssetDatabase& assets);

    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::HeadlessBackend> backend_;
    std::function<void()> frameRunner_;
    std::unique_ptr<engine::AssetReloader> reloader_;
    engine::Ref<game::AppController> app_;
    // Found once: a search of the whole scene every frame costs more than the frame.
    engine::Ref<toolkit::UIMenusController> menus_;
    std::vector<engine::Ref<toolkit::UIFakeVideoAd>> ads_;
};

}  // namespace automation

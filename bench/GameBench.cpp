// The game's costs: a frame of a running level, the interface layout, a
// warm-up, start-up to the warmed-up level and one save of the save file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "bench/FrameCount.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/ambiance/AmbianceController.h"
#include "game/app/AppController.h"
#include "game/app/SavedDataController.h"
#include "automation/AutoPlayer.h"
#include "automation/GameHost.h"
#include "bench/BenchHost.h"
#include "game/player/Player.h"
#include "game/run/CoreController.h"
#include "game/ui/UIHud.h"
#include "game/ui/UICoins.h"

namespace {

automation::HostOptions Options(const char* tag) { return BenchHostOptions(tag); }

// A game with the bot playing, warmed up and running.
struct Playing {
    std::unique_ptr<automation::GameHost> host;
    std::unique_ptr<automation::AutoPlayer> bot;
    std::ostringstream lines;
    explicit Playing(const char* tag, int skipLevels = 0) {
        host = std::make_unique<automation::GameHost>(Options(tag));
        host->RunFrame();
        for (int i = 0; i < skipLevels; ++i) host->App()->DebugNextLevel();
        bot = std::make_unique<automation::AutoPlayer>(*host, 0, lines);
        host->Backend().feedInput = [this] { bot->FeedInput(); };
        while (host->StateName() != "GS_STARTED") Frame();
    }
    void Frame() {
        host->RunFrame();
        bot->AfterFrame();
    }
};

// One frame (logic and physics) of a running level while the bot plays; it
// plays on through finishes and new levels.
void BM_RunningLevelFrame(benchmark::State& state) {
    Playing game("frame");
    for (auto _ : state) game.Frame();
    state.counters["runs"] = game.bot->Runs();
}
BENCHMARK(BM_RunningLevelFrame)->Apply(FramesFromEnvironment);

// A frame of a running level with the interface up and coins flying: every
// half second ten coins start toward the HUD counter from the character, as
// a gain on the track sends them (logic, physics and interface layout; no
// drawing).
void BM_HudFrameWithCoins(benchmark::State& state) {
    Playing game("hud");
    game::UIHud* hud = game.host->GetScene().FindFirst<game::UIHud>();
    game::UICoins* coins = hud ? hud->uiCoins.Get() : nullptr;
    if (!coins) {
        state.SkipWithError("the game scene has no HUD coin counter");
        return;
    }
    long frame = 0;
    for (auto _ : state) {
        if (frame++ % 30 == 0)
            if (game::Player* player = game.host->Core()->CurrentPlayer.Get())
                coins->OnCollect(10, &player->GetTransform(), true);
        game.Frame();
    }
    state.counters["coins_sent"] = static_cast<double>(coins->CoinsSent());
}
BENCHMARK(BM_HudFrameWithCoins)->Apply(FramesFromEnvironment);

// The interface alone, in the same scene with coins in the air: every root
// canvas laid out, as each frame's late update does, then one hit test (which
// lays them out again first).
void BM_InterfaceLayout(benchmark::State& state) {
    Playing game("layout");
    game::UIHud* hud = game.host->GetScene().FindFirst<game::UIHud>();
    game::UICoins* coins = hud ? hud->uiCoins.Get() : nullptr;
    game::Player* player = game.host->Core()->CurrentPlayer.Get();
    if (!coins || !player) {
        state.SkipWithError("the game scene has no HUD coin counter or no character");
        return;
    }
    coins->OnCollect(10, &player->GetTransform(), true);
    for (int i = 0; i < 20; ++i) game.Frame();
    const engine::Scene& scene = game.host->GetScene();
    const std::vector<engine::Canvas*> roots = engine::Canvas::RootCanvases(&scene);
    const glm::vec2 centre(engine::Input::ScreenWidth() * 0.5f, engine::Input::ScreenHeight() * 0.5f);
    for (auto _ : state) {
        for (engine::Canvas* canvas : roots) canvas->UpdateLayout();
        benchmark::DoNotOptimize(engine::EventSystem::RaycastAll(centre, &scene));
    }
    state.counters["canvases"] = static_cast<double>(roots.size());
}
BENCHMARK(BM_InterfaceLayout);

// The same on one of the longest levels: eight slots of the hardest pools with
// turns, platforms and thieves (level 61 onwards).
void BM_LongLevelFrame(benchmark::State& state) {
    Playing game("long", 60);
    for (auto _ : state) game.Frame();
    state.counters["runs"] = game.bot->Runs();
}
BENCHMARK(BM_LongLevelFrame);

// Building a level: sections, character and checkpoints.
void BM_LevelWarmup(benchmark::State& state) {
    automation::GameHost host(Options("warmup"));
    host.RunFrame();
    game::CoreController& core = *host.Core();
    std::int64_t level = 0;
    for (auto _ : state) {
        core.Warmup(level++ % 20);
        state.PauseTiming();
        host.RunFrame();  // the frame that retires the previous level's objects
        state.ResumeTiming();
    }
    // The ambiance's appliers in the shipped sections run inside each warm-up.
    if (const game::AmbianceController* ambiance = game::AmbianceController::Instance())
        state.counters["ambiance_listeners"] = static_cast<double>(ambiance->OnAmbianceChange.ListenerCount());
}
BENCHMARK(BM_LevelWarmup)->Iterations(200);

// From nothing to the warmed-up level with the menu state reached.
void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        automation::GameHost host(Options("startup"));
        host.RunFrame();
        benchmark::DoNotOptimize(host.StateName());
    }
}
BENCHMARK(BM_StartUp)->Iterations(20)->Unit(benchmark::kMillisecond);

// One save: the record as compact JSON, written atomically to disk.
void BM_Save(benchmark::State& state) {
    automation::GameHost host(Options("save"));
    host.RunFrame();
    for (auto _ : state) benchmark::DoNotOptimize(host.App()->SaveData());
}
BENCHMARK(BM_Save)->Iterations(300);

// How many times faster than real time the bot plays whole levels.
void BM_WholeLevelsSpeed(benchmark::State& state) {
    for (auto _ : state) {
        Playing game("speed");
        const double start = engine::Time::GameTimeExact();
        while (game.bot->Runs() < 5) game.Frame();
        state.counters["game_seconds"] = engine::Time::GameTimeExact() - start;
    }
}
BENCHMARK(BM_WholeLevelsSpeed)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The game drawn in its window while the bot plays. Frames run back to back
// on the fixed 1/60 s clock, so frames per second is what the machine can
// draw; CPU time counts every thread of the process (the software renderer's
// too). The headless frame of the same level is the baseline: the window's
// cost is the difference. Resident memory is read while the game plays.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/backends/sdl_gl/SdlGlBackend.h"
#include "engine/core/Scene.h"
#include "game/app/AppController.h"
#include "automation/AutoPlayer.h"
#include "automation/GameHost.h"
#include "bench/BenchHost.h"

namespace {

automation::HostOptions Options(const char* tag, int width, int height) {
    automation::HostOptions o = BenchHostOptions(std::string("window-") + tag);
    o.screenWidth = width;
    o.screenHeight = height;
    return o;
}

engine::SdlGlOptions WindowOptions() {
    engine::SdlGlOptions w;  // 540 x 960
    w.fixedClock = true;
    w.fitToDisplay = false;
    return w;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Resident memory of the process now, in MiB.
double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// The game with the bot playing, in a window or headless, warmed up and running.
struct Playing {
    std::unique_ptr<engine::SdlGlBackend> window;
    std::unique_ptr<automation::GameHost> host;
    std::unique_ptr<automation::AutoPlayer> bot;
    std::ostringstream lines;
    std::string error;

    Playing(const char* tag, bool windowed, int skipLevels) {
        int width = 540, height = 960;
        if (windowed) {
            window = engine::SdlGlBackend::Open(WindowOptions(), error);
            if (!window) return;
            width = window->DrawableWidth();
            height = window->DrawableHeight();
        }
        host = std::make_unique<automation::GameHost>(Options(tag, width, height));
        if (window) {
            window->feedInput = [this] {
                if (host->Backend().feedInput) host->Backend().feedInput();
            };
            host->SetFrameRunner([this] { window->RunFrame(host->GetScene()); });
        }
        host->RunFrame();
        for (int i = 0; i < skipLevels; ++i) host->App()->DebugNextLevel();
        bot = std::make_unique<automation::AutoPlayer>(*host, 0, lines);
        host->Backend().feedInput = [this] { bot->FeedInput(); };
        while (host->StateName() != "GS_STARTED") Frame();
        for (int i = 0; i < 60; ++i) Frame();  // shaders and meshes made, the run under way
    }
    ~Playing() {
        bot.reset();
        host.reset();  // the scene goes before its window
    }
    void Frame() {
        host->RunFrame();
        bot->AfterFrame();
    }
};

void PlayFrames(benchmark::State& state, const char* tag, bool windowed, int skipLevels) {
    Playing game(tag, windowed, skipLevels);
    if (!game.host) {
        state.SkipWithError(("no window: " + game.error).c_str());
        return;
    }
    const double cpuBefore = ProcessCpuSeconds();
    std::int64_t frames = 0;
    for (auto _ : state) {
        game.Frame();
        ++frames;
    }
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["cpu_ms_per_frame"] = frames ? 1000.0 * cpu / static_cast<double>(frames) : 0.0;
    state.counters["rss_MiB"] = ResidentMiB();  // while the game plays
    if (game.window) {
        const auto& s = game.window->Renderer().Stats();
        state.counters["draw_calls"] = s.drawCalls;
        state.counters["meshes_drawn"] = s.instances;
        state.counters["triangles"] = s.triangles;
        state.counters["shadow_casters"] = s.shadowCasters;
        state.counters["shadow_triangles"] = s.shadowTriangles;
    }
}

// Baseline: the same level's frame without drawing.
void BM_HeadlessFrame(benchmark::State& state) { PlayFrames(state, "headless", false, 0); }
BENCHMARK(BM_HeadlessFrame)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3.0);

// A frame of an early level, drawn at 540 x 960.
void BM_WindowFrame(benchmark::State& state) { PlayFrames(state, "window", true, 0); }
BENCHMARK(BM_WindowFrame)->UseRealTime()->MeasureProcessCPUTime()->MinTime(5.0);

// A frame of one of the longest levels (eight slots, turns, thieves).
void BM_WindowLongLevelFrame(benchmark::State& state) { PlayFrames(state, "window-long", true, 60); }
BENCHMARK(BM_WindowLongLevelFrame)->UseRealTime()->MeasureProcessCPUTime()->MinTime(5.0);

// From nothing to the first frame on screen: the window and its context,
// the game loaded, one frame drawn.
void BM_TimeToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        auto window = engine::SdlGlBackend::Open(WindowOptions(), error);
        if (!window) {
            state.SkipWithError(("no window: " + error).c_str());
            return;
        }
        auto host = std::make_unique<automation::GameHost>(Options("first", window->DrawableWidth(), window->DrawableHeight()));
        window->RunFrame(host->GetScene());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        host.reset();
    }
}
BENCHMARK(BM_TimeToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

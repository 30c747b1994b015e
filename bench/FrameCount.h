#pragma once

#include <cstdlib>

#include <benchmark/benchmark.h>

// Frame benchmarks cost differently as the bot's session goes on (menus, end
// screens, a new level), so two builds are compared over the same frames:
// FD_BENCH_FRAMES=N runs exactly N iterations, else the library picks.
inline void FramesFromEnvironment(benchmark::internal::Benchmark* b) {
    if (const char* frames = std::getenv("FD_BENCH_FRAMES"); frames && std::atoll(frames) > 0)
        b->Iterations(std::atoll(frames));
}

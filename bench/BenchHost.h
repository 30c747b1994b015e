#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "automation/GameHost.h"

// The shipped game as every benchmark plays it: seed 1, the default game (no
// drawn A/B cohort), a fresh data folder per benchmark. FD_BENCH_ASSETS names
// another content tree to measure (a branch's).
inline automation::HostOptions BenchHostOptions(const std::string& tag) {
    automation::HostOptions o;
    const char* other = std::getenv("FD_BENCH_ASSETS");
    o.assetsFolder = other && *other ? other : FD_SOURCE_DIR "/assets";
    o.dataFolder = std::filesystem::temp_directory_path() / ("fd-bench-" + tag);
    std::filesystem::remove_all(o.dataFolder);
    o.seed = 1;
    o.cohort = "";
    return o;
}

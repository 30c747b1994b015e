#!/usr/bin/env bash
# Builds and runs every test suite with CTest.
#   scripts/test.sh          the default preset (RelWithDebInfo)
#   scripts/test.sh asan     AddressSanitizer + UBSan (built with clang)
#   scripts/test.sh web      the WebAssembly build: its suites and the bot in
#                            node, the page in headless Chromium (needs the
#                            default build's game to compare with; builds it)
# The preset can also come from FD_PRESET. Extra arguments after the preset go
# to ctest (for example: scripts/test.sh default -R Prefs).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

preset=${FD_PRESET:-default}
if [[ $# -gt 0 && $1 != -* ]]; then
    preset=$1
    shift
fi

"$root/scripts/setup.sh"

jobs=${FD_JOBS:-$(nproc)}
if [[ $preset == web ]]; then
    "$root/scripts/setup-web.sh"
    # The page, in build/web/ (this builds the web preset's game).
    FD_JOBS=$jobs "$root/scripts/web.sh" --no-serve
    cmake --build --preset web -j"$jobs"
    ctest --preset web -j"$jobs" "$@"
    # The bot's runs and the page's picture are compared with the native game's.
    if [[ ! -x build/default/apps/fortune-dash ]]; then
        cmake --preset default
        cmake --build --preset default -j"$jobs" --target fortune-dash
    fi
    exec node --test --test-concurrency=1 tests/web/
fi
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$jobs"
ctest --preset "$preset" -j"$jobs" "$@"

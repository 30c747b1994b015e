#!/usr/bin/env bash
# The windowed game's figures: frames per second and CPU time per frame while
# the bot plays, time to the first drawn frame and peak resident memory, at
# 540 x 960 in a real window under Xvfb with Mesa's software renderer on two
# cores (the target: 60 fps, first frame under 300 ms, under 150 MB).
# Arguments go to the benchmark program (for example: --benchmark_filter=Long).
set -euo pipefail

# shellcheck source=scripts/build-default.sh
source "$(dirname "${BASH_SOURCE[0]}")/build-default.sh"

bench="$root/build/default/bench/window/fd_window_bench"
if [[ ! -x "$bench" ]]; then
    echo "bench-window: $bench was not built" >&2
    exit 1
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "bench-window: xvfb-run is missing (scripts/setup.sh installs it)" >&2
    exit 1
fi

# Two cores, and the software renderer told so, as on a small machine.
cores=0,1
if [[ $(nproc) -lt 2 ]]; then cores=0; fi
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2
exec xvfb-run -a -s "-screen 0 1280x1024x24" taskset -c "$cores" "$bench" "$@"

#!/usr/bin/env bash
# Instructions per frame of the frame benchmarks, counted by callgrind: a
# measure that other work on the machine does not move. Counts only the frames
# run by the benchmark loops (not the warm-up that gets a level running), as
# the optimised build folds the loop's frame into the BM_ function.
#   bench/callgrind-frame.sh [BENCH_BINARY] [FILTER] [MIN_TIME_SECONDS]
# The count depends on how far the session gets (menus and end screens cost
# differently): compare two builds over the same frames, by setting
# FD_BENCH_FRAMES=N (exactly N iterations; MIN_TIME is then ignored).
#   FD_BENCH_FRAMES=1500 bench/callgrind-frame.sh "" BM_RunningLevelFrameWithEffects
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench="${1:-$root/build/default/bench/fd_bench}"
[[ -n "$bench" ]] || bench="$root/build/default/bench/fd_bench"
filter="${2:-BM_HudFrameWithCoins|BM_RunningLevelFrame|BM_RunningLevelFrameWithEffects}"
minTime="${3:-3}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

for name in $(echo "$filter" | tr '|' ' '); do
    valgrind --tool=callgrind --callgrind-out-file="$out/$name.cg" \
        --toggle-collect='automation::GameHost::RunFrame()' \
        --toggle-collect='automation::AutoPlayer::AfterFrame()' \
        "$bench" --benchmark_filter="^$name(/|\$)" --benchmark_min_time="$minTime" >/dev/null 2>"$out/$name.log" || {
        echo "$name: the benchmark failed under callgrind:" >&2
        tail -n 20 "$out/$name.log" >&2
        exit 1
    }
    callgrind_annotate --tree=caller --inclusive=yes "$out/$name.cg" 2>/dev/null |
        awk -v name="$name" '
            # Caller lines: "  COST (PCT)  < FILE:CALLER (Nx) [...]" above the
            # "*" line of the function they call.
            / < .*BM_[A-Za-z]*\(benchmark::State&\) \(/ {
                cost = $1; gsub(",", "", cost)
                calls = $0; sub(/.*\(/, "", calls); sub(/x\).*/, "", calls); gsub(",", "", calls)
                pendingCost = cost; pendingCalls = calls
                next
            }
            # A function may be listed twice (by absolute and relative path);
            # only the listing with callers counts.
            /\* .*automation::GameHost::RunFrame\(\)/ && pendingCalls > 0 { frame += pendingCost; frames += pendingCalls }
            /\* .*automation::AutoPlayer::AfterFrame\(\)/ { bot += pendingCost }
            /^$/ { pendingCost = 0; pendingCalls = 0 }
            END {
                if (frames == 0) { print name ": no frames counted"; exit 1 }
                printf "%-20s %d frames  %.0f instructions per frame (bot %.0f)\n",
                       name, frames, (frame + bot) / frames, bot / frames
            }'
done

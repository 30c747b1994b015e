#!/usr/bin/env bash
# Runs every fuzz target (fuzz/, libFuzzer, clang with ASan + UBSan) over its
# corpus in tests/fuzz/corpus/<target>/ and then on new inputs for SECONDS
# each (default 60). New inputs go to build/fuzz/corpus/<target>/, crashes to
# build/fuzz/crashes/; copy a crash into the target's corpus once it is fixed.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=60
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(save asset locale prefs control)

"$root/scripts/setup.sh"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p build/fuzz/crashes
failed=()
for target in "${targets[@]}"; do
    program=build/fuzz/fuzz/fuzz_$target
    seeds=tests/fuzz/corpus/$target
    found=build/fuzz/corpus/$target
    [[ -x $program && -d $seeds ]] || { echo "fuzz: no target '$target'" >&2; exit 2; }
    mkdir -p "$found"
    echo "fuzz: $target for ${seconds}s over $(ls "$seeds" | wc -l) seed files" >&2
    # New inputs land in the first folder, so the seeds in the tree stay as they are.
    if ! "$program" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -max_len=65536 \
            -print_final_stats=1 -artifact_prefix="build/fuzz/crashes/$target-" "$found" "$seeds" \
            2> "build/fuzz/$target.log"; then
        failed+=("$target")
        tail -n 40 "build/fuzz/$target.log" >&2
    fi
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "build/fuzz/$target.log" | sed "s/^/  $target /" >&2 || true
    echo "  $target corpus: $(ls "$found" | wc -l) found + $(ls "$seeds" | wc -l) seeds" >&2
done
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "fuzz: crashes in ${failed[*]} (inputs in build/fuzz/crashes/)" >&2
    exit 1
fi
echo "fuzz: no crash in ${targets[*]}" >&2

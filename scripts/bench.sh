#!/usr/bin/env bash
# Builds the benchmarks (default preset) and runs them; arguments go to the
# benchmark program (for example: --benchmark_filter=Frame).
set -euo pipefail

# shellcheck source=scripts/build-default.sh
source "$(dirname "${BASH_SOURCE[0]}")/build-default.sh"

bench="$root/build/default/bench/fd_bench"
if [[ ! -x "$bench" ]]; then
    echo "bench: $bench was not built (no benchmark sources yet)" >&2
    exit 1
fi
exec "$bench" "$@"

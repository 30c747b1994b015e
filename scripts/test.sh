#!/usr/bin/env bash
# Builds and runs every test suite with CTest.
#   scripts/test.sh          the default preset (RelWithDebInfo)
#   scripts/test.sh asan     AddressSanitizer + UBSan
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

jobs=$(nproc)
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$jobs"
ctest --preset "$preset" -j"$jobs" "$@"

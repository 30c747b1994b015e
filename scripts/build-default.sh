#!/usr/bin/env bash
# Installs what is missing and builds the default preset, quietly on stdout
# (standard output stays the programs'). Sourced by play.sh and bench.sh.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

"$root/scripts/setup.sh" >&2
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" >&2

#!/usr/bin/env bash
# Builds the game and runs it. The windowed game is not built yet, so this runs
# the headless game; arguments are passed on (for example: --autoplay --levels 3).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

"$root/scripts/setup.sh"
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" >&2

game="$root/build/default/apps/fortune-dash"
if [[ ! -x "$game" ]]; then
    echo "play: $game was not built (the game executable does not exist yet)" >&2
    exit 1
fi
if [[ $# -eq 0 ]]; then
    # No options: watch the bot play ten levels, one line a run.
    set -- --autoplay --levels 10
fi
exec "$game" --headless "$@"

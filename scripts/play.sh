#!/usr/bin/env bash
# Builds the game and runs it. The windowed game is not built yet, so this runs
# the headless game; arguments are passed on (for example: --autoplay --levels 3).
set -euo pipefail

# shellcheck source=scripts/build-default.sh
source "$(dirname "${BASH_SOURCE[0]}")/build-default.sh"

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

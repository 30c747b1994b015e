#!/usr/bin/env bash
# Builds the game and plays it in its window; arguments go to the game (for
# example: --autoplay to watch the bot, --seed 3, --size 720x1280). Without a
# display it says so and lets the bot play headless instead, ten levels unless
# told otherwise (for example: --autoplay --levels 3).
set -euo pipefail

# shellcheck source=scripts/build-default.sh
source "$(dirname "${BASH_SOURCE[0]}")/build-default.sh"

game="$root/build/default/apps/fortune-dash"
if [[ ! -x "$game" ]]; then
    echo "play: $game was not built" >&2
    exit 1
fi

headless=false
for arg in "$@"; do
    [[ $arg == --headless ]] && headless=true
    # A screenshot needs no display: the game draws it off screen.
    [[ $arg == --screenshot ]] && exec "$game" "$@"
done
if [[ $headless == false && ( -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ) ]]; then
    exec "$game" "$@"
fi
if [[ $headless == false ]]; then
    echo "play: no display to open the window on (DISPLAY is not set): the bot plays headless instead." >&2
    echo "play: for the window, run it on a desktop or under a virtual one: xvfb-run -a scripts/play.sh --autoplay" >&2
fi
args=()
for arg in "$@"; do [[ $arg != --headless ]] && args+=("$arg"); done
if [[ ${#args[@]} -eq 0 ]]; then
    # Nothing asked for: watch the bot play ten levels, one line a run.
    args=(--autoplay --levels 10)
fi
if [[ " ${args[*]} " != *" --autoplay "* && " ${args[*]} " != *" --control "* ]]; then
    args=(--autoplay "${args[@]}")
fi
exec "$game" --headless "${args[@]}"

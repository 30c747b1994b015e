#!/usr/bin/env bash
# Makes the pictures in docs/screenshots/: the game in its 540 x 960 window
# while the bot plays, from fixed seeds, so the same build gives the same
# pictures. Under Xvfb when it is there, else drawn off screen.
#   start          the level before the run, seed 7
#   mid-run        eight seconds into that run
#   slot-machine   the first level with a slot machine near its start (seed 5, after seven levels)
#   finish         the end of the seed 7 run, through the finish zones
#   turn           the first turn of seed 1's first level
#   thief          pickpockets and a toll row on seed 1's thirteenth level
# When the levels change, the moments may need moving.
set -euo pipefail

# shellcheck source=scripts/build-default.sh
source "$(dirname "${BASH_SOURCE[0]}")/build-default.sh"

game="$root/build/default/apps/fortune-dash"
out="$root/docs/screenshots"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

display=()
if command -v xvfb-run >/dev/null 2>&1; then
    display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

# shot NAME SEED SECONDS [SAVED-DATA-FOLDER]
shot() {
    local data="$work/$1"
    rm -rf "$data"
    if [[ $# -ge 4 ]]; then cp -r "$4" "$data"; fi
    "${display[@]}" "$game" --autoplay --seed "$2" --data-dir "$data" --assets "$root/assets" \
        --screenshot "$out/$1.png" --after "$3" >/dev/null 2>"$work/$1.log" ||
        { cat "$work/$1.log" >&2; exit 1; }
    echo "screenshots: $out/$1.png" >&2
}

shot start 7 0.3
shot mid-run 7 8
"$game" --headless --autoplay --levels 7 --seed 5 --data-dir "$work/level8" --assets "$root/assets" >/dev/null 2>&1
shot slot-machine 5 5 "$work/level8"
shot finish 7 22
shot turn 1 12
"$game" --headless --autoplay --levels 12 --seed 1 --data-dir "$work/level13" --assets "$root/assets" >/dev/null 2>&1
shot thief 1 4 "$work/level13"

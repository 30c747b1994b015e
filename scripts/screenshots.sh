#!/usr/bin/env bash
# Makes the pictures in docs/screenshots/: the game in its 540 x 960 window
# while the bot plays (or a script of control commands drives it), from fixed
# seeds, so the same build gives the same pictures. Under Xvfb when it is
# there, else drawn off screen.
#   main-menu      the main menu at start-up, seed 7
#   settings       the settings panel over it
#   mid-run        seed 7's first run, a gain popping over the character
#   victory        the end of that run: the coins counting up, the swinging multiplier gauge
#   victory-fr     the same in French
#   game-over      seed 2's first level lost by a bot of skill 0: the revive countdown
#   slot-machine   the first level with a slot machine near its start (seed 5, after seven levels)
#   turn           the first turn of seed 1's first level
#   thief          pickpockets and a toll row on seed 1's thirteenth level
#   gain-pop       a gain popping in gold stars over the character, its gauge and the zone's stream (seed 4, level 13)
#   thief-platform a pickpocket riding its platform catches the character, which staggers (seed 5, level 23)
#   slot-win       a slot machine pays: coins fountain out and the character cheers (seed 3, level 11)
#   finish-doors   the first finish door swung open with its confetti and its gift (seed 7, level 1)
#   house-start    the whole house with nothing bought, its prices over the rooms (seed 1, after three levels)
#   house-built    the same house after several purchases, upgrade markers over the bought rooms
#                  (seed 1, after twelve levels; control-driven)
#   room-before    the kitchen's own view at level 1, its upgrade offered
#   room-after     the same just after the upgrade: more furniture, the dust settling
#   chest-room     the chest room mid-visit: a chest opened, its coins flying to the counter
#                  (seed 1, after three levels, the save given three keys)
#   world-<stem>   the opening section in each of the six worlds, 1.6 s into the run (seed 7, the
#                  save moved to levels 1, 6, 11, 16, 21 and 26), and world-gold_vault on bonus level 5
#   menu-strip     the main menu at level 8: the world strip, its markers and the bonus crown at 10
#   skin-shop      the outfit shop with 5000 coins; skin-shop-draw the same 1.2 s into a draw
#   pickup-shop    the pickup shop at level 14 with 4200 coins, a locked style selected
#   level-rewards  the way to the next pickup style, full, after winning level 4 (seed 7)
#   debug-panel    the debug panel open in a development run (--dev), its frame counter on (seed 7)
#   debug-levels   the same panel's level list, its first page; debug-cohorts and debug-ambiances its
#                  other two lists
#   debug-password the password prompt of a player's build after four quick taps in the top-left corner
#   inspector      the inspector (F1) over seed 7's first run: a pickup picked in the scene tree,
#                  25 being typed as its value
# When the levels change, the moments may need moving.
set -euo pipefail

# shellcheck source=scripts/build-default.sh
source "$(dirname "${BASH_SOURCE[0]}")/build-default.sh"

# Every moment is of the default game: no A/B cohort is drawn for its players.
game="$root/build/default/apps/fortune-dash"
out="$root/docs/screenshots"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

display=()
if command -v xvfb-run >/dev/null 2>&1; then
    display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

# shot NAME SEED SECONDS [SAVED-DATA-FOLDER [GAME-OPTIONS...]]: the bot plays
shot() {
    local name=$1 seed=$2 after=$3 saved=${4:-}
    shift $(($# < 4 ? $# : 4))
    local data="$work/$name"
    rm -rf "$data"
    if [[ -n $saved ]]; then cp -r "$saved" "$data"; fi
    "${display[@]}" "$game" --cohort "" --autoplay --seed "$seed" --data-dir "$data" --assets "$root/assets" "$@" \
        --screenshot "$out/$name.png" --after "$after" >/dev/null 2>"$work/$name.log" ||
        { cat "$work/$name.log" >&2; exit 1; }
    echo "screenshots: $out/$name.png" >&2
}

# driven SEED COMMAND...: control commands in the window; {"cmd":"screenshot"} lines write the pictures
driven() { driven_on "" "$@"; }

# driven_on SAVED-DATA-FOLDER SEED COMMAND...: the same on a copy of a prepared save, with the game
# options in $driven_options (none unless set)
driven_options=()
driven_on() {
    local saved=$1 seed=$2
    shift 2
    local data="$work/driven-$seed"
    rm -rf "$data"
    if [[ -n $saved ]]; then cp -r "$saved" "$data"; fi
    printf '%s\n' "$@" '{"cmd":"quit"}' |
        "${display[@]}" "$game" --cohort "" --control --seed "$seed" --data-dir "$data" --assets "$root/assets" \
            "${driven_options[@]}" >"$work/driven.out" 2>"$work/driven.log" ||
        { cat "$work/driven.log" >&2; exit 1; }
    if grep -q '"ok":false' "$work/driven.out"; then
        grep '"ok":false' "$work/driven.out" >&2
        exit 1
    fi
}

driven 7 '{"cmd":"advance","seconds":0.6}' "{\"cmd\":\"screenshot\",\"path\":\"$out/main-menu.png\"}" \
    '{"cmd":"tap","path":"Game/UI/MainMenu/SettingsButton"}' '{"cmd":"advance","seconds":0.5}' \
    "{\"cmd\":\"screenshot\",\"path\":\"$out/settings.png\"}"
echo "screenshots: $out/main-menu.png $out/settings.png" >&2
shot mid-run 7 6.9
shot victory 7 22.2
shot victory-fr 7 22.2 "" --lang fr
shot game-over 2 7.1 "" --skill 0
"$game" --cohort "" --headless --autoplay --levels 7 --seed 5 --data-dir "$work/level8" --assets "$root/assets" >/dev/null 2>&1
shot slot-machine 5 5 "$work/level8"
shot turn 1 12
"$game" --cohort "" --headless --autoplay --levels 12 --seed 1 --data-dir "$work/level13" --assets "$root/assets" >/dev/null 2>&1
shot thief 1 4 "$work/level13"
"$game" --cohort "" --headless --autoplay --levels 12 --seed 4 --data-dir "$work/level13s4" --assets "$root/assets" >/dev/null 2>&1
shot gain-pop 4 7.5 "$work/level13s4"
"$game" --cohort "" --headless --autoplay --levels 22 --seed 5 --data-dir "$work/level23" --assets "$root/assets" >/dev/null 2>&1
shot thief-platform 5 10.5 "$work/level23"
"$game" --cohort "" --headless --autoplay --levels 10 --seed 3 --data-dir "$work/level11" --assets "$root/assets" >/dev/null 2>&1
shot slot-win 3 6.6 "$work/level11"
shot finish-doors 7 20.8

# The house and the chest room, on saves the bot prepared.
"$game" --cohort "" --headless --autoplay --levels 3 --seed 1 --data-dir "$work/level4" --assets "$root/assets" >/dev/null 2>&1
"$game" --cohort "" --headless --autoplay --levels 12 --seed 1 --data-dir "$work/level13s1" --assets "$root/assets" >/dev/null 2>&1
house=Game/House/House
tapRoom() { printf '{"cmd":"tap","path":"%s/%s/Tap"}\n{"cmd":"advance","seconds":1.2}\n' "$house" "$1"; }
tapUi() { printf '{"cmd":"tap","path":"Game/UI/%s"}\n{"cmd":"advance","seconds":%s}\n' "$1" "${2:-1.2}"; }
snap() { printf '{"cmd":"screenshot","path":"%s"}\n' "$out/$1.png"; }
mapfile -t start < <(printf '{"cmd":"advance","seconds":1}\n'; tapUi MainMenu/HouseButton 2; snap house-start)
driven_on "$work/level4" 1 "${start[@]}"
mapfile -t built < <(printf '{"cmd":"advance","seconds":1}\n'; tapUi MainMenu/HouseButton 2
    for room in LivingRoom Kitchen Bedroom Bathroom Garden; do tapRoom "$room"; done
    tapRoom LivingRoom; tapUi House/Upgrade; tapUi House/Upgrade; tapUi House/Back 2; snap house-built
    tapRoom Kitchen; printf '{"cmd":"advance","seconds":0.8}\n'; snap room-before
    tapUi House/Upgrade 0.5; snap room-after)
driven_on "$work/level13s1" 1 "${built[@]}"
echo "screenshots: $out/house-start.png $out/house-built.png $out/room-before.png $out/room-after.png" >&2
python3 - "$work/level4/save.json" <<'PY'
import json, sys
path = sys.argv[1]
save = json.load(open(path))
save["chestRoomKeyCount"] = 3
open(path, "w").write(json.dumps(save, separators=(",", ":")))
PY
shot chest-room 1 23.5 "$work/level4"

# The worlds, the shops and the rewards, on a save moved to a level with coins.
"$game" --cohort "" --headless --autoplay --levels 1 --seed 7 --data-dir "$work/base" --assets "$root/assets" >/dev/null 2>&1
# moved LEVEL-INDEX COINS: a copy of that save at another level with other coins, in $work/moved
moved() {
    rm -rf "$work/moved"
    cp -r "$work/base" "$work/moved"
    python3 - "$work/moved/save.json" "$1" "$2" <<'PY'
import json, sys
path, level, coins = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
save = json.load(open(path))
inventory = save["inventory"]
for i, key in enumerate(inventory["keys"]):
    if key["type"] == 11: inventory["values"][i] = level   # LEVEL_IDX
    if key["type"] == 0: inventory["values"][i] = coins    # CURRENCY
open(path, "w").write(json.dumps(save, separators=(",", ":")))
PY
}
worlds=(sunny_city:0 beach_sunset:5 forest:10 desert_canyon:15 snowy_night:20 neon_casino:25 gold_vault:4)
for world in "${worlds[@]}"; do
    moved "${world#*:}" 0
    driven_on "$work/moved" 7 '{"cmd":"advance","seconds":0.6}' '{"cmd":"go"}' '{"cmd":"advance","seconds":1.6}' \
        "$(snap "world-${world%%:*}")"
done
echo "screenshots: $out/world-*.png" >&2
moved 7 0
driven_on "$work/moved" 7 '{"cmd":"advance","seconds":0.8}' "$(snap menu-strip)"
moved 0 5000
mapfile -t shop < <(printf '{"cmd":"advance","seconds":0.6}\n'; tapUi MainMenu/ShopButton 1; snap skin-shop
    tapUi ShopSkins/Panel/Gacha 1.2; snap skin-shop-draw)
driven_on "$work/moved" 7 "${shop[@]}"
moved 13 4200
mapfile -t pickups < <(printf '{"cmd":"advance","seconds":0.6}\n'; tapUi MainMenu/PickupsShopButton 1
    tapUi ShopPickups/Panel/Grid/gold_bars 0.6; snap pickup-shop)
driven_on "$work/moved" 7 "${pickups[@]}"
echo "screenshots: $out/menu-strip.png $out/skin-shop.png $out/skin-shop-draw.png $out/pickup-shop.png" >&2
moved 3 0
shot level-rewards 7 24 "$work/moved"

# The debug panel: open at once in a development run; in a player's build four quick taps on the
# invisible top-left corner (touches, as a tester's finger: the driver's tap refuses what is not seen).
debug=Game/UI/Debug
driven_options=(--dev)
driven 7 '{"cmd":"advance","seconds":0.6}' "{\"cmd\":\"tap\",\"path\":\"$debug/Toggle\"}" \
    "{\"cmd\":\"tap\",\"path\":\"$debug/Panel/Window/Actions/Grid/FpsCounter\"}" '{"cmd":"advance","seconds":1}' \
    "$(snap debug-panel)" "{\"cmd\":\"tap\",\"path\":\"$debug/Panel/Window/Actions/Grid/Levels\"}" \
    '{"cmd":"advance","seconds":0.6}' "$(snap debug-levels)" '{"cmd":"back"}' \
    "{\"cmd\":\"tap\",\"path\":\"$debug/Panel/Window/Actions/Grid/Cohorts\"}" '{"cmd":"advance","seconds":0.6}' \
    "$(snap debug-cohorts)" '{"cmd":"back"}' \
    "{\"cmd\":\"tap\",\"path\":\"$debug/Panel/Window/Actions/Grid/Ambiances\"}" '{"cmd":"advance","seconds":0.6}' \
    "$(snap debug-ambiances)"
driven_options=()
mapfile -t corner < <(for _ in 1 2 3 4; do
    printf '{"cmd":"touch","phase":"%s","x":0.1,"y":0.975}\n' down up; done)
driven 7 '{"cmd":"advance","seconds":0.6}' "${corner[@]}" '{"cmd":"advance","seconds":0.6}' "$(snap debug-password)"
echo "screenshots: $out/debug-panel.png $out/debug-levels.png $out/debug-cohorts.png $out/debug-ambiances.png" \
    "$out/debug-password.png" >&2
# The inspector, opened at start on a pickup ahead of the character.
printf '%s\n' '{"cmd":"advance","seconds":0.6}' '{"cmd":"go"}' '{"cmd":"advance","seconds":0.8}' "$(snap inspector)" \
    '{"cmd":"quit"}' |
    "${display[@]}" "$game" --cohort "" --control --seed 7 --data-dir "$work/inspector" --assets "$root/assets" \
        --inspect "Game/Run/Dynamic/Start/c_14_0:PickUpItem.valueChange=25" >"$work/inspector.out" 2>"$work/inspector.log" ||
    { cat "$work/inspector.log" >&2; exit 1; }
if grep -q '"ok":false' "$work/inspector.out"; then grep '"ok":false' "$work/inspector.out" >&2; exit 1; fi
echo "screenshots: $out/inspector.png" >&2

#!/usr/bin/env bash
# When can a player afford the house? Lays the room prices of the shipped house
# (assets/house/rooms/*.json, the rooms House.json instances) against the coins
# a bot holds after each run (its --report lines), buying in the order a
# player would: always the cheapest next room level on offer. The bot itself
# never spends, so its coins are what a player could have spent by then.
#   scripts/house-balance.sh report.jsonl [more.jsonl ...]   (one report per seed: the median is kept)
#   scripts/house-balance.sh --play 50 [--seeds 1,2] [--skill 0.5] [fortune-dash options]
#        plays levels 1 to N (a lost level is played again until won), then the table
# --no-build skips the build (the executable must be there).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
levels="" seeds="1" skill="0.5" build=1 assets="$root/assets"
args=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --play)
            levels=${2:?"--play needs a number of levels"}
            [[ "$levels" =~ ^[0-9]+$ && "$levels" -gt 0 ]] || { echo "house-balance: --play needs a number of levels, got '$levels'" >&2; exit 2; }
            shift 2 ;;
        --seed|--seeds) seeds=${2:?"$1 needs a seed or a list such as 1,2"}; shift 2 ;;
        --skill) skill=${2:?"--skill needs a number from 0 to 1"}; shift 2 ;;
        --assets) assets=${2:?"--assets needs a folder"}; args+=("$1" "$2"); shift 2 ;;
        --no-build) build=0; shift ;;
        *) args+=("$1"); shift ;;
    esac
done


table=$(cat <<'PY'
import glob, json, os, re, statistics, sys

assets, reports = sys.argv[1], sys.argv[2:]

# The rooms in the order the house lays them out, with both price lists.
house = json.load(open(os.path.join(assets, "house/House.json")))
rooms = []
for child in house.get("children", []):
    ref = child.get("instance", "")
    if not ref.startswith("@house/rooms/"):
        continue
    path = os.path.join(assets, ref[1:] + ".json")
    room = next(c for c in json.load(open(path))["components"] if c["type"] == "Room")
    rooms.append({"id": room["id"],
                  "normal": [l["upgradeCost"] for l in room["levels"]],
                  "ab": [l["upgradeCost"] for l in room["levels_ABTest"]]})
if not rooms:
    sys.exit("house-balance: %s/house/House.json instances no room" % assets)

# Cheapest next level first; a tie goes to the room laid out first.
def purchases(key):
    level = {r["id"]: 0 for r in rooms}
    steps, total = [], 0
    while True:
        offers = [(r[key][level[r["id"]]], i, r) for i, r in enumerate(rooms) if level[r["id"]] < len(r[key])]
        if not offers:
            return steps
        price, _, r = min(offers, key=lambda o: (o[0], o[1]))
        level[r["id"]] += 1
        total += price
        steps.append((r["id"], level[r["id"]], price, total))

# Coins held after each level, per report: the last run of a level counts
# (a lost level is played again; the coins only grow).
curves = []
for path in reports:
    held = {}
    for line in open(path):
        if not line.strip():
            continue
        run = json.loads(line)
        if "coins" not in run:
            sys.exit("house-balance: %s: a run without \"coins\" (a report from an older build?)" % path)
        held[run["level"]] = max(held.get(run["level"], 0), run["coins"])
    if held:
        curves.append(held)
if not curves:
    sys.exit("house-balance: the reports are empty")
lastLevel = min(max(c) for c in curves)

def affordAt(curve, total):
    for level in sorted(curve):
        if curve[level] >= total:
            return level
    return None

# The median over the reports; a report that never got there counts as later than all.
def when(total):
    got = sorted(affordAt(c, total) or float("inf") for c in curves)
    level = got[(len(got) - 1) // 2]
    return "> %d" % lastLevel if level == float("inf") else str(level)

skills = sorted({json.loads(l).get("skill", 1.0) for p in reports for l in open(p) if l.strip()})
print("coins held after level (median of %d report%s, skill %s):" % (len(curves), "" if len(curves) == 1 else "s", ",".join("%g" % s for s in skills)))
for level in (10, 20, 30, 40, 50, 60, 80, 100):
    if level <= lastLevel:
        print("  level %d: %d" % (level, statistics.median_low([max(v for k, v in c.items() if k <= level) for c in curves])))
print()
for key, title in (("normal", "prices"), ("ab", "A/B cohort prices (Balancing_House_Building)")):
    steps = purchases(key)
    head = ["#", "room", "level", "price", "total", "affordable after level"]
    rows = [[str(i + 1), rid, str(lv), str(price), str(total), when(total)] for i, (rid, lv, price, total) in enumerate(steps)]
    widths = [max(len(h), *(len(r[i]) for r in rows)) for i, h in enumerate(head)]
    print(title)
    print("| " + " | ".join(h.ljust(w) for h, w in zip(head, widths)) + " |")
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")
    print("house finished after level %s (%d coins in all)" % (when(steps[-1][3]), steps[-1][3]))
    print()
PY
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
reports=()
if [[ -z "$levels" ]]; then
    [[ ${#args[@]} -gt 0 ]] || { echo "usage: house-balance.sh REPORT.jsonl... | --play N [--seeds 1,2] [--skill K]" >&2; exit 2; }
    reports=("${args[@]}")
else
    if [[ $build == 1 ]]; then
        # shellcheck source=scripts/build-default.sh
        source "$root/scripts/build-default.sh"
    fi
    pids=()
    IFS=, read -ra seedList <<<"$seeds"
    for seed in "${seedList[@]}"; do
        report="$work/report-$seed.jsonl"
        reports+=("$report")
        python3 "$root/scripts/play-levels.py" "$root/build/default/apps/fortune-dash" "$levels" "$report" \
            --seed "$seed" --skill "$skill" --cohort "" --data-dir "$work/data-$seed" ${args[@]+"${args[@]}"} &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
fi

python3 -c "$table" "$assets" "${reports[@]}"

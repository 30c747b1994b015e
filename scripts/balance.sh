#!/usr/bin/env bash
# Turns bot reports (fortune-dash --headless --autoplay --report FILE) into a
# table per skill, one row per band of ten levels: runs, win rate, mean
# multiplier of the won runs, the share of won runs that reached the
# millionaire zone, revives, and (for a single skill) how often each kind of
# track element was met per run.
#   scripts/balance.sh report.jsonl [more.jsonl ...]
#   scripts/balance.sh --play 200 --seed 1 [--skill 0.5] [fortune-dash options]
#        plays levels 1 to 200 (a lost level is played again until won), then the table
#   scripts/balance.sh --compare 200 --seeds 1,2
#        plays levels 1 to 200 at skill 1 and at skill 0.5, each seed of the list
#        (in parallel), then one table per skill with the seeds pooled
#   --cohort NAME / --cohorts none,shorter,no_break (with --play or --compare)
#        plays under each A/B cohort of the list ("none": the default game, which
#        is also what plays without the option); the tables are per skill and cohort.
#        Reports carry their cohort, so read reports are split the same way.
# --no-build skips the build (the executable must be there).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=tables levels="" seeds="1" skills="" cohorts="none" build=1
args=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --play|--compare)
            [[ "$1" == --play ]] && mode=play || mode=compare
            levels=${2:?"$1 needs a number of levels"}
            [[ "$levels" =~ ^[0-9]+$ && "$levels" -gt 0 ]] || { echo "balance: $1 needs a number of levels, got '$levels'" >&2; exit 2; }
            shift 2 ;;
        --seed|--seeds) seeds=${2:?"$1 needs a seed or a list such as 1,2"}; shift 2 ;;
        --skill) skills=${2:?"--skill needs a number from 0 to 1"}; shift 2 ;;
        --cohort|--cohorts) cohorts=${2?"$1 needs a cohort or a list such as none,shorter"}; shift 2 ;;
        --no-build) build=0; shift ;;
        *) args+=("$1"); shift ;;
    esac
done


table=$(cat <<'PY'
import json, sys
from collections import defaultdict

runs = []
for path in sys.argv[1:]:
    runs += [json.loads(line) for line in open(path) if line.strip()]
if not runs:
    sys.exit("balance: the report is empty")
groups = defaultdict(list)
for r in runs:
    groups[(r.get("skill", 1.0), r.get("cohort", ""))].append(r)
# A comparison keeps to the outcome; one table shows what was met too.
kinds = sorted({k for r in runs for k in r.get("met", {})}) if len(groups) == 1 else []
for skill, cohort in sorted(groups, key=lambda g: (-g[0], g[1])):
    bands = defaultdict(list)
    for r in groups[(skill, cohort)]:
        bands[(r["level"] - 1) // 10].append(r)
    head = ["levels", "runs", "won", "mult", "millionaire", "revives"] + kinds
    rows = []
    for band in sorted(bands):
        rs = bands[band]
        won = [r for r in rs if r["result"] == "WON"]
        row = ["%d-%d" % (band * 10 + 1, band * 10 + 10), str(len(rs)),
               "%d%%" % round(100 * len(won) / len(rs)),
               "%.1f" % (sum(r["multiplier"] for r in won) / len(won)) if won else "-",
               "%d%%" % round(100 * sum(r["finishZone"] == "MILLIONAIRE_ZONE" for r in won) / len(won)) if won else "-",
               str(sum(bool(r.get("reviveUsed")) for r in rs))]
        row += ["%.1f" % (sum(r.get("met", {}).get(k, 0) for r in rs) / len(rs)) for k in kinds]
        rows.append(row)
    widths = [max(len(h), *(len(r[i]) for r in rows)) for i, h in enumerate(head)]
    title = []
    if len({g[0] for g in groups}) > 1 or skill != 1.0:
        title.append("skill %g" % skill)
    if len(groups) > 1 or cohort:
        title.append("cohort %s" % (cohort or "none"))
    if title:
        print(", ".join(title))
    print("| " + " | ".join(h.ljust(w) for h, w in zip(head, widths)) + " |")
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")
    print()
PY
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
reports=()
if [[ "$mode" == tables ]]; then
    [[ ${#args[@]} -gt 0 ]] || { echo "usage: balance.sh REPORT.jsonl... | --play N [--seed S] [--skill K] | --compare N [--seeds 1,2]" >&2; exit 2; }
    reports=("${args[@]}")
else
    if [[ $build == 1 ]]; then
        # shellcheck source=scripts/build-default.sh
        source "$root/scripts/build-default.sh"
    fi
    [[ "$mode" == compare && -z "$skills" ]] && skills="1,0.5"
    [[ -z "$skills" ]] && skills="1"
    pids=()
    IFS=, read -ra skillList <<<"$skills"
    IFS=, read -ra seedList <<<"$seeds"
    IFS=, read -ra cohortList <<<"$cohorts"
    for cohort in "${cohortList[@]}"; do
        name=$cohort
        [[ "$cohort" == none ]] && cohort=""
        for skill in "${skillList[@]}"; do
            for seed in "${seedList[@]}"; do
                report="$work/report-$name-$skill-$seed.jsonl"
                reports+=("$report")
                python3 "$root/scripts/play-levels.py" "$root/build/default/apps/fortune-dash" "$levels" "$report" \
                    --seed "$seed" --skill "$skill" --cohort "$cohort" --data-dir "$work/data-$name-$skill-$seed" \
                    ${args[@]+"${args[@]}"} &
                pids+=($!)
            done
        done
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
fi

python3 -c "$table" "${reports[@]}"

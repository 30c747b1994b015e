#!/usr/bin/env bash
# Turns a bot report (fortune-dash --headless --autoplay --levels N --report FILE)
# into a table per band of ten levels: runs, win rate, mean multiplier, how
# often the millionaire zone was reached, revives, and how often each kind of
# track element was met per run.
#   scripts/balance.sh report.jsonl
#   scripts/balance.sh --play 200 --seed 1      (plays first, into a temporary report)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
report=""
if [[ "${1:-}" == "--play" ]]; then
    levels=${2:?"--play needs a number of runs"}
    shift 2
    # shellcheck source=scripts/build-default.sh
    source "$root/scripts/build-default.sh"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    report="$work/report.jsonl"
    "$root/build/default/apps/fortune-dash" --headless --autoplay --levels "$levels" \
        --data-dir "$work/data" --report "$report" "$@" >/dev/null 2>&1
else
    report=${1:?"usage: balance.sh REPORT.jsonl | --play N [fortune-dash options]"}
fi

python3 - "$report" <<'PY'
import json, sys
from collections import defaultdict

runs = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
if not runs:
    sys.exit("balance: the report is empty")
bands = defaultdict(list)
for r in runs:
    bands[(r["level"] - 1) // 10].append(r)
kinds = sorted({k for r in runs for k in r.get("met", {})})
head = ["levels", "runs", "won", "mult", "millionaire", "revives"] + kinds
rows = []
for band in sorted(bands):
    rs = bands[band]
    won = [r for r in rs if r["result"] == "WON"]
    row = ["%d-%d" % (band * 10 + 1, band * 10 + 10), str(len(rs)),
           "%d%%" % round(100 * len(won) / len(rs)),
           "%.1f" % (sum(r["multiplier"] for r in won) / len(won)) if won else "-",
           "%d%%" % round(100 * sum(r["finishZone"] == "MILLIONAIRE_ZONE" for r in won) / len(rs)),
           str(sum(bool(r.get("reviveUsed")) for r in rs))]
    row += ["%.1f" % (sum(r.get("met", {}).get(k, 0) for r in rs) / len(rs)) for k in kinds]
    rows.append(row)
widths = [max(len(h), *(len(r[i]) for r in rows)) for i, h in enumerate(head)]
print("| " + " | ".join(h.ljust(w) for h, w in zip(head, widths)) + " |")
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows:
    print("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")
PY

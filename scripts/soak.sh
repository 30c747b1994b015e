#!/usr/bin/env bash
# A long session under the sanitizers: the bot plays LEVELS levels (default
# 1000) in the ASan + UBSan build and the script reports the peak resident
# memory at every hundredth level, then any sanitizer report. Not part of CI:
# a thousand levels take a while.
#   scripts/soak.sh [LEVELS] [--preset asan|default]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
levels=1000
preset=asan
while [[ $# -gt 0 ]]; do
    case $1 in
        --preset) preset=$2; shift 2 ;;
        -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
        *) [[ $1 =~ ^[1-9][0-9]*$ ]] || { echo "soak: LEVELS is a whole number above 0, got '$1'" >&2; exit 2; }
           levels=$1; shift ;;
    esac
done

"$root/scripts/setup.sh"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)" --target fortune-dash

data=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$data" "$log"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
echo "soak: $levels levels with the $preset build" >&2
python3 - "$root/build/$preset/apps/fortune-dash" "$levels" "$data" "$log" <<'PY'
import subprocess, sys, time, re
game, levels, data, log = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
with open(log, "w") as err:
    proc = subprocess.Popen([game, "--headless", "--autoplay", "--levels", str(levels), "--seed", "1",
                             "--cohort", "", "--data-dir", data], stdout=subprocess.PIPE, stderr=err, text=True)
    start = time.time()
    done = 0
    for line in proc.stdout:
        if not line.startswith("run "):
            if line.startswith("summary"): print(line.strip())
            continue
        done += 1
        if done % 100 == 0 or done == levels:
            peak = rss = 0
            try:
                for field in open(f"/proc/{proc.pid}/status"):
                    if field.startswith("VmHWM:"): peak = int(field.split()[1]) // 1024
                    if field.startswith("VmRSS:"): rss = int(field.split()[1]) // 1024
            except OSError:
                pass
            print(f"levels {done:5d}  rss {rss:5d} MB  peak {peak:5d} MB  {time.time() - start:7.1f} s", flush=True)
    code = proc.wait()
reports = [l for l in open(log) if re.search(r"AddressSanitizer|LeakSanitizer|runtime error:", l)]
print(f"exit {code}, sanitizer reports: {len(reports)}")
for l in reports[:20]: print("  " + l.rstrip())
sys.exit(1 if code or reports else 0)
PY

#!/usr/bin/env bash
# Builds the game for browsers into build/web/, a static folder to put on
# any web server: index.html, fortune-dash.js, .wasm and .data, each also
# compressed with brotli (.br) and gzip (.gz) for servers that send those.
# Then serves it on http://127.0.0.1:PORT/ (8080 unless FD_WEB_PORT says)
# for a person to play; --no-serve stops after the build.
#   scripts/web.sh [--no-serve]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
serve=1
for a in "$@"; do
    case $a in
        --no-serve) serve=0 ;;
        -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "web.sh: unknown option $a (try --help)" >&2; exit 2 ;;
    esac
done

jobs=${FD_JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
"$root/scripts/setup-web.sh"
FD_JOBS=$jobs "$root/scripts/web-deps.sh"
cmake --preset web >/dev/null
cmake --build --preset web -j"$jobs" --target fortune-dash

out="$root/build/web"
built="$root/build/wasm/apps"
mkdir -p "$out"
cp web/page/index.html "$out/"
for f in fortune-dash.js fortune-dash.wasm fortune-dash.data; do
    cp "$built/$f" "$out/$f"
done
for f in index.html fortune-dash.js fortune-dash.wasm fortune-dash.data; do
    brotli -f -q 11 -o "$out/$f.br" "$out/$f"
    gzip -9 -n -k -f "$out/$f"
done

size() { stat -c %s "$1"; }
total=(0 0 0)
printf '%-22s %10s %10s %10s\n' file raw gzip brotli
for f in index.html fortune-dash.js fortune-dash.wasm fortune-dash.data; do
    r=$(size "$out/$f"); g=$(size "$out/$f.gz"); b=$(size "$out/$f.br")
    total=($((total[0] + r)) $((total[1] + g)) $((total[2] + b)))
    printf '%-22s %10d %10d %10d\n' "$f" "$r" "$g" "$b"
done
printf '%-22s %10d %10d %10d\n' total "${total[@]}"
# What a player downloads before the first frame, compressed as servers send it.
budget=1500000
if (( total[2] > budget )); then
    echo "web.sh: warning: the brotli total is over the first download's budget of $budget bytes" >&2
fi

if [[ $serve -eq 1 ]]; then
    port=${FD_WEB_PORT:-8080}
    echo "Serving $out on http://127.0.0.1:$port/ (Ctrl-C stops)"
    exec node "$root/web/serve.mjs" "$out" "$port"
fi

#!/usr/bin/env bash
# Draws interface templates at the sizes every screen is checked at
# (540 x 960, 720 x 1280 and 1080 x 2400) into PNGs named after the template
# and the size, under Xvfb when it is there, else off screen.
#   scripts/ui-shots.sh [--out FOLDER] TEMPLATE... [-- UI-PREVIEW OPTIONS]
#   e.g. scripts/ui-shots.sh ui/Showcase
#        scripts/ui-shots.sh ui/ads/VideoAd -- --show Overlay
# The pictures go to build/ui-shots unless --out says otherwise.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preview="$root/build/default/apps/ui-preview"
out="$root/build/ui-shots"
if [[ ${1:-} == --out ]]; then
    out=$2
    shift 2
fi
templates=()
while [[ $# -gt 0 && $1 != -- ]]; do
    templates+=("$1")
    shift
done
[[ ${1:-} == -- ]] && shift
if [[ ${#templates[@]} -eq 0 ]]; then
    echo "usage: scripts/ui-shots.sh [--out FOLDER] TEMPLATE... [-- UI-PREVIEW OPTIONS]" >&2
    exit 2
fi
if [[ ! -x "$preview" ]]; then
    echo "ui-shots: $preview is not built (cmake --build --preset default)" >&2
    exit 1
fi
mkdir -p "$out"
display=()
if command -v xvfb-run >/dev/null 2>&1; then
    # A screen tall enough for the tallest window.
    display=(xvfb-run -a -s "-screen 0 1280x2500x24")
fi
for template in "${templates[@]}"; do
    for size in 540x960 720x1280 1080x2400; do
        file="$out/$(basename "$template")-$size.png"
        "${display[@]}" "$preview" "$template" --assets "$root/assets" --size "$size" --out "$file" "$@"
    done
done

#!/usr/bin/env bash
# Draws the shop's picture of every skin MetaDef lists into
# assets/skins/thumbs/<id>.png, with the game's renderer in a window under
# Xvfb (Mesa's software renderer). Arguments go to make-thumbs (for example:
# --only chef, --size 256).
set -euo pipefail

# shellcheck source=scripts/build-default.sh
source "$(dirname "${BASH_SOURCE[0]}")/build-default.sh"

tool="$root/build/default/apps/make-thumbs"
if [[ ! -x "$tool" ]]; then
    echo "make-thumbs: $tool was not built" >&2
    exit 1
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "make-thumbs: xvfb-run is missing (scripts/setup.sh installs it)" >&2
    exit 1
fi
export LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$tool" --assets "$root/assets" "$@"

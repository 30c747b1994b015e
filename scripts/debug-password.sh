#!/usr/bin/env bash
# Sets the debug panel's password for this machine: asks for it (not shown),
# hashes it with hash-password and writes only the salted hash to
# <DATA_DIR>/debug-password, readable by you alone. DATA_DIR defaults to the
# game's data folder ($XDG_DATA_HOME/fortune-dash, else ~/.local/share/fortune-dash).
# The password can also come on stdin: echo "$PASS" | scripts/debug-password.sh
# FD_HASH_PASSWORD_TOOL names an already built hash-password to use instead.
set -euo pipefail

if [[ $# -gt 1 || ${1:-} == -h || ${1:-} == --help ]]; then
    echo "usage: scripts/debug-password.sh [DATA_DIR]" >&2
    exit 2
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [[ $# -eq 1 ]]; then
    folder=$1
elif [[ ${XDG_DATA_HOME:-} == /* ]]; then
    # A relative XDG_DATA_HOME is invalid by its own rules; the game ignores it too.
    folder=$XDG_DATA_HOME/fortune-dash
else
    home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
    if [[ -n $home ]]; then folder=$home/.local/share/fortune-dash; else folder=$PWD/fortune-dash-data; fi
fi

tool=${FD_HASH_PASSWORD_TOOL:-}
if [[ -z $tool ]]; then
    tool=$root/build/default/apps/hash-password/hash-password
    (
        cd "$root"
        [[ -f build/default/build.ninja || -f build/default/Makefile ]] || cmake --preset default >/dev/null
        cmake --build build/default --target hash-password >/dev/null
    ) >&2 || { echo "debug-password: could not build hash-password" >&2; exit 1; }
fi

target=$folder/debug-password
if [[ -e $target && ! -f $target ]]; then
    echo "debug-password: $target exists and is not a regular file; nothing written" >&2
    exit 1
fi
mkdir -p "$folder"

# The hash lands in a private temporary file next to the target and is renamed
# over it, so the game never reads half a line.
umask 077
temp=$(mktemp "$folder/.debug-password.XXXXXX")
trap 'rm -f "$temp"' EXIT
status=0
"$tool" >"$temp" || status=$?
if [[ $status -ne 0 ]]; then
    echo "debug-password: no password set ($target left as it was)" >&2
    exit "$status"
fi
chmod 600 "$temp"
mv -f -T "$temp" "$target"
trap - EXIT
echo "debug-password: wrote $target (player builds now ask for this password to open the debug panel)"

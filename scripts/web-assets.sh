#!/usr/bin/env bash
# Writes the browser build's copy of the assets: the same files, with the
# pictures made lighter for the download. Opaque pictures (skies, ambiance
# pictures, surfaces) become JPEG files, which the game reads under the same
# texture path; pictures with transparency keep PNG with a palette. Files the
# game never reads (the README) stay out. Only changed files are redone, and
# files whose source has gone are removed.
#   scripts/web-assets.sh SOURCE_ASSETS OUT_FOLDER
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: web-assets.sh SOURCE_ASSETS OUT_FOLDER" >&2
    exit 2
fi
src=$(cd "$1" && pwd)
out=$2
mkdir -p "$out"
out=$(cd "$out" && pwd)
for tool in cjpeg pngtopnm pngquant; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "web-assets: $tool is missing (scripts/setup-web.sh installs it)" >&2
        exit 1
    fi
done

# Quality 80 keeps the skies' gradients and stars; the palette keeps every
# icon's edge. A picture the palette cannot keep that well stays as it is.
jpegQuality=80
paletteQuality=70-95
script=${BASH_SOURCE[0]}

# The PNG colour type: 2 is RGB without transparency.
colourType() { od -An -tu1 -j25 -N1 "$1" | tr -d ' '; }

fresh() { [[ -f $1 && $1 -nt $2 && $1 -nt $script ]]; }

expected=$(mktemp)
trap 'rm -f "$expected" "$expected".*' EXIT
count=0
while IFS= read -r -d '' file; do
    rel=${file#"$src"/}
    [[ $rel == README.md ]] && continue
    target="$out/$rel"
    if [[ $rel == *.png && $(colourType "$file") == 2 ]]; then
        target="${target%.png}.jpg"
    fi
    printf '%s\n' "$target" >>"$expected"
    fresh "$target" "$file" && continue
    mkdir -p "$(dirname "$target")"
    tmp="$target.tmp"
    if [[ $target == *.jpg ]]; then
        pngtopnm "$file" | cjpeg -quality $jpegQuality -optimize -progressive >"$tmp"
    elif [[ $rel == *.png ]]; then
        # pngquant exits 99 when the palette would lose too much.
        pngquant --quality $paletteQuality --speed 1 --strip --force -o "$tmp" -- "$file" || cp "$file" "$tmp"
    else
        cp "$file" "$tmp"
    fi
    mv -f "$tmp" "$target"
    count=$((count + 1))
done < <(find "$src" -type f -print0 | sort -z)

# What no source file makes any more (a renamed picture, a deleted template).
sort -o "$expected" "$expected"
find "$out" -type f | sort | comm -23 - "$expected" | while IFS= read -r stale; do rm -f -- "$stale"; done
find "$out" -mindepth 1 -type d -empty -delete
echo "web-assets: $count files written into $out"

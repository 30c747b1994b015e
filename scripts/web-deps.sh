#!/usr/bin/env bash
# Builds, with emcc, the libraries the web build links that the distribution
# ships only for this machine: Bullet's collision library (from its two unity
# files), SDL2 (its sources compiled directly with its own emscripten config,
# much faster than its configure step), GoogleTest and GoogleMock, and the stb
# implementations. The header-only libraries are linked in beside them.
# Everything lands in build/web-deps/{include,lib}; a library already built
# from the same sources and flags is kept.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build/web-deps"
src="$out/src"
jobs=${FD_JOBS:-3}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

command -v emcc >/dev/null || { echo "web-deps: emcc not found: run scripts/setup-web.sh" >&2; exit 1; }
bulletSrc=$(compgen -G "$src/bullet-[0-9]*/src" | head -1 || true)
sdlSrc=$(compgen -G "$src/libsdl2-[0-9]*" | head -1 || true)
[[ -n $bulletSrc && -n $sdlSrc ]] || { echo "web-deps: sources missing under $src: run scripts/setup-web.sh" >&2; exit 1; }

mkdir -p "$out/include" "$out/lib" "$out/obj"
cflags=(-O2 -w)

# Compiles the listed sources into one archive, in parallel, unless the
# archive is newer than this script (a changed flag or list rebuilds it).
archive() {
    local name=$1; shift
    local lib="$out/lib/lib$name.a"
    if [[ -f $lib && $lib -nt "${BASH_SOURCE[0]}" ]]; then return 0; fi
    echo "web-deps: building lib$name.a" >&2
    local objDir="$out/obj/$name"
    rm -rf "$objDir"; mkdir -p "$objDir"
    local list="$objDir/sources.txt"
    printf '%s\n' "$@" >"$list"
    # Each line: compiler, source; the object takes the source's path as its name.
    xargs -P "$jobs" -L 1 bash -c 'set -e; cc=$1; shift; s=$1; shift
        o="'"$objDir"'/$(echo "$s" | tr / _).o"; $cc "$@" -c "$s" -o "$o"' _ <"$list"
    rm -f "$lib"
    emar rcs "$lib" "$objDir"/*.o
}

# Header-only libraries and the headers of the ones below, under one folder:
# /usr/include itself holds this machine's C library and must stay out.
link() { ln -sfn "$1" "$out/include/$2"; }
link /usr/include/nlohmann nlohmann
link /usr/include/glm glm
for h in /usr/include/stb/*.h; do link "$h" "$(basename "$h")"; done
link /usr/src/googletest/googletest/include/gtest gtest
link /usr/src/googletest/googlemock/include/gmock gmock
mkdir -p "$out/include/SDL2"
for h in "$sdlSrc"/include/*.h; do ln -sfn "$h" "$out/include/SDL2/$(basename "$h")"; done
mkdir -p "$out/include/bullet"
for d in LinearMath BulletCollision; do link "$bulletSrc/$d" "bullet/$d"; done
for h in "$bulletSrc"/*.h; do ln -sfn "$h" "$out/include/bullet/$(basename "$h")"; done

# Bullet: the collision library and the maths under it.
archive bullet \
    "em++ $bulletSrc/btLinearMathAll.cpp ${cflags[*]} -I$bulletSrc" \
    "em++ $bulletSrc/btBulletCollisionAll.cpp ${cflags[*]} -I$bulletSrc"

# SDL2: the parts its emscripten config turns on (threads off: the generic ones).
sdl=()
while IFS= read -r f; do sdl+=("emcc $f ${cflags[*]} -I$sdlSrc/include -I$sdlSrc/src"); done < <(
    cd "$sdlSrc/src"
    ls ./*.c atomic/*.c audio/*.c audio/emscripten/*.c audio/disk/*.c audio/dummy/*.c cpuinfo/*.c \
       dynapi/*.c events/*.c file/*.c haptic/*.c haptic/dummy/*.c joystick/SDL_*.c joystick/controller_type.c \
       joystick/emscripten/*.c joystick/virtual/*.c power/*.c power/emscripten/*.c render/*.c \
       render/opengles2/*.c render/software/*.c sensor/*.c sensor/dummy/*.c stdlib/*.c thread/*.c \
       thread/generic/*.c timer/*.c timer/unix/*.c video/*.c video/emscripten/*.c video/dummy/*.c \
       video/yuv2rgb/*.c loadso/dlopen/*.c filesystem/emscripten/*.c locale/*.c locale/emscripten/*.c \
       misc/*.c misc/emscripten/*.c libm/*.c 2>/dev/null | sed "s|^\./||; s|^|$sdlSrc/src/|")
archive SDL2 "${sdl[@]}"

# GoogleTest and GoogleMock (the distribution ships their sources for this).
gt=/usr/src/googletest
gtInc="-I$gt/googletest/include -I$gt/googletest -I$gt/googlemock/include -I$gt/googlemock"
archive gtest "em++ $gt/googletest/src/gtest-all.cc ${cflags[*]} -std=c++20 -fexceptions $gtInc"
archive gtest_main "em++ $gt/googletest/src/gtest_main.cc ${cflags[*]} -std=c++20 -fexceptions $gtInc"
archive gmock "em++ $gt/googlemock/src/gmock-all.cc ${cflags[*]} -std=c++20 -fexceptions $gtInc"

# The stb implementations the game uses (the distribution's library is for
# this machine), reading only the two picture formats the browser's assets
# hold (scripts/web-assets.sh).
stbC="$out/obj/stb.c"
cat >"$stbC.new" <<'C'
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
C
cmp -s "$stbC.new" "$stbC" || mv "$stbC.new" "$stbC"
rm -f "$stbC.new"
archive stb "emcc $stbC ${cflags[*]} -I$out/include"

# The two faces the game draws with, cut down to the characters its texts can
# show: every character in the assets' texts, plus the Latin letters and
# punctuation a player's name may hold. A tenth of the full fonts' weight in
# the first download; cut again only when the texts' characters change.
fonts="$out/fonts"
mkdir -p "$fonts"
/usr/bin/python3 - "$root/assets" >"$fonts/characters.new" <<'PY'
import json, pathlib, sys
seen = set(chr(c) for c in range(0x20, 0x7F)) | set(chr(c) for c in range(0xA0, 0x180))
seen |= set('\u2013\u2014\u2018\u2019\u201C\u201D\u2022\u2026\u20AC\u2190\u2192\u2191\u2193\u00D7')
def walk(value):
    if isinstance(value, str): seen.update(value)
    elif isinstance(value, dict):
        for v in value.values(): walk(v)
    elif isinstance(value, list):
        for v in value: walk(v)
for path in sorted(pathlib.Path(sys.argv[1]).rglob('*.json')):
    walk(json.loads(path.read_text(encoding='utf-8')))
print(''.join(sorted(c for c in seen if c >= ' ')))
PY
for face in DejaVuSans DejaVuSans-Bold; do
    if [[ ! -f $fonts/$face.ttf ]] || ! cmp -s "$fonts/characters.new" "$fonts/characters.txt"; then
        echo "web-deps: cutting $face.ttf to the game's characters" >&2
        /usr/bin/python3 -m fontTools.subset "/usr/share/fonts/truetype/dejavu/$face.ttf" \
            --text-file="$fonts/characters.new" --output-file="$fonts/$face.ttf" \
            --no-hinting --layout-features='kern,liga' --name-IDs='0,1,2,3,4,5,6'
    fi
done
mv "$fonts/characters.new" "$fonts/characters.txt"

echo "web-deps: ready in $out" >&2

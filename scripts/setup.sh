#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests, the benchmarks and the
# windowed game need. Only missing packages are installed, so a second run is
# quick and touches nothing. Everything comes from the package manager.
set -euo pipefail

packages=(
    # build tools
    cmake ninja-build g++ pkg-config make ccache
    # the sanitizer build: clang and its sanitizer runtime
    clang libclang-rt-14-dev
    # libraries
    libbullet-dev libglm-dev nlohmann-json3-dev libstb-dev libimgui-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # windowed game: SDL2 window, input and audio; OpenGL ES 3 through Mesa
    libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
    # system font for text
    fonts-dejavu-core
    # a virtual display for windowed runs on machines without one
    xvfb xauth
    # the balance table (scripts/balance.sh)
    python3
)

missing=()
for pkg in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    if [[ "$status" != "installed" ]]; then
        missing+=("$pkg")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

echo "setup: installing ${missing[*]}" >&2

if [[ $(id -u) -eq 0 ]]; then
    asRoot=()
elif command -v sudo >/dev/null 2>&1; then
    asRoot=(sudo)
else
    echo "setup: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${asRoot[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${asRoot[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs what the web build and its tests need on top of scripts/setup.sh:
# the WebAssembly compiler, a browser for the page test, brotli for the
# compressed copies, the picture tools of scripts/web-assets.sh (pngquant,
# cjpeg, pngtopnm) and node's browser driver (web/package.json). It also
# fetches the sources of the two libraries that the web build compiles itself
# (Bullet and SDL2) from the distribution's source packages into
# build/web-deps/src. Every step is skipped when already done.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"

packages=(emscripten chromium brotli dpkg-dev python3-fonttools pngquant libjpeg-turbo-progs netpbm)
# A node that came from elsewhere (with its own npm) is used as it is.
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

if [[ $(id -u) -eq 0 ]]; then
    asRoot=()
elif command -v sudo >/dev/null 2>&1; then
    asRoot=(sudo)
else
    asRoot=(false)
fi
apt() { "${asRoot[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@"; }

missing=()
for pkg in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "installed" ]] || missing+=("$pkg")
done

# The source packages need deb-src entries. They are the machine's own
# deb entries for this release with the type changed, in a file of ours,
# so no address is ever written down here.
srcList=/etc/apt/sources.list.d/fortune-dash-src.sources
needUpdate=0
if [[ ! -f $srcList ]] && ! grep -rqsE '^\s*(Types:.*deb-src|deb-src\s)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    . /etc/os-release
    entries=$(
        python3 - "$VERSION_CODENAME" <<'PY'
import glob, sys
codename = sys.argv[1]
out = []
for path in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
    for stanza in open(path).read().split('\n\n'):
        fields, lines = {}, []
        for line in stanza.splitlines():
            if line.startswith('#') or ':' not in line:
                continue
            key, value = line.split(':', 1)
            fields[key.strip()] = value.strip()
            lines.append(line)
        if 'deb' not in fields.get('Types', '').split():
            continue
        if fields.get('Enabled', 'yes') == 'no':
            continue
        if not any(s.split('-')[0] == codename for s in fields.get('Suites', '').split()):
            continue
        out.append('\n'.join('Types: deb-src' if l.startswith('Types:') else l for l in lines))
for path in ['/etc/apt/sources.list'] + sorted(glob.glob('/etc/apt/sources.list.d/*.list')):
    try:
        text = open(path).read()
    except OSError:
        continue
    for line in text.splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[0] == 'deb' and parts[2 if not parts[1].startswith('[') else 3].split('-')[0] == codename:
            out.append('deb-src' + line.strip()[3:])
print('\n\n'.join(out))
PY
    )
    if [[ -z $entries ]]; then
        echo "setup-web: no apt entries for this release to derive deb-src entries from" >&2
        exit 1
    fi
    echo "setup-web: adding deb-src entries in $srcList" >&2
    printf '%s\n' "$entries" | "${asRoot[@]}" tee "$srcList" >/dev/null
    needUpdate=1
fi

if [[ ${#missing[@]} -gt 0 || $needUpdate -eq 1 ]]; then
    apt update -q
fi
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "setup-web: installing ${missing[*]}" >&2
    apt install -y -q --no-install-recommends "${missing[@]}"
fi

# The sources the web build compiles with emcc (the distribution's builds are
# for this machine, not for WebAssembly).
src="$root/build/web-deps/src"
mkdir -p "$src"
for pkg in bullet libsdl2; do
    if ! compgen -G "$src/$pkg-[0-9]*/" >/dev/null; then
        echo "setup-web: fetching the source of $pkg" >&2
        (cd "$src" && apt-get source -q "$pkg" >/dev/null)
    fi
done

# Node's browser driver, for the page test; it uses the system's chromium.
if [[ ! -d "$root/web/node_modules/playwright-core" ]]; then
    echo "setup-web: installing web/package.json's driver" >&2
    (cd "$root/web" && npm install --no-package-lock --no-audit --no-fund --loglevel=error)
fi

#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, only those that are missing.
# Usage: install-deps.sh [fuzz] [bench] [web]
# Quiet when everything is already there. Works as root or through sudo.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-image-formats-plugins libpoppler-qt6-dev poppler-utils
    libgif-dev libjpeg62-turbo-dev zlib1g-dev
    fonts-dejavu-core fonts-urw-base35
    libqt6svg6
    xvfb xdotool xclip x11-utils openbox
    libical-dev qtkeychain-qt6-dev python3-dateutil python3-icalendar radicale openssl
    python3-numpy python3-pil
    dbus-daemon gnome-keyring
    pngcrush strace
    lighttpd lighttpd-mod-webdav lighttpd-mod-openssl
    chromium nodejs npm openjdk-17-jre-headless
    desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin libfile-mimeinfo-perl
)

# Groups named on the command line add what an occasional build needs:
# fuzz, the fuzzing harnesses (clang and its libFuzzer runtime, which clang
# only recommends); bench, the references the benchmarks time the program
# against (a month calendar generator and a PostScript-to-PDF conversion);
# web, the npm packages of the tests' browser check (tests/web), after the
# Debian packages.
web_check=false
for group in "$@"; do
    case "$group" in
        fuzz) packages+=(clang libclang-rt-dev) ;;
        bench) packages+=(pcal ghostscript) ;;
        web) web_check=true ;;
        *) echo "Unknown group: $group (known: fuzz, bench, web)" >&2; exit 2 ;;
    esac
done

# The browser check's packages as its lock file names them, into
# tests/web/node_modules, once for each version of the lock file. They come
# from the npm registry: without it the check is skipped, and the set-up
# goes on. A registry that takes the connection and never answers is given
# up on as one that refuses it, within about two minutes: npm's own limits
# (five minutes a request, tried three times) would hold the set-up a
# quarter of an hour.
install_web_check() {
    local web=$root/tests/web
    local installed=$web/node_modules/.installed-package-lock.json
    cmp -s "$web/package-lock.json" "$installed" 2>/dev/null && return 0
    if ! command -v npm >/dev/null 2>&1; then
        echo "npm is missing: the browser check (WebExportInBrowser) will be skipped." >&2
        return 0
    fi
    echo "Installing the browser check's npm packages into $web/node_modules"
    if (cd "$web" && npm ci --no-audit --no-fund --silent --fetch-timeout=45000 --fetch-retries=1 \
            --fetch-retry-mintimeout=5000 --fetch-retry-maxtimeout=10000); then
        cp "$web/package-lock.json" "$installed"
    else
        echo "The browser check's npm packages could not be installed (is the npm registry out of reach?):" \
             "the browser check (WebExportInBrowser) will be skipped." >&2
    fi
}

# Node.js installed from outside Debian bundles its own npm, which Debian's npm
# package conflicts with: the command is enough.
provided_otherwise() {
    [ "$1" = npm ] && command -v npm >/dev/null 2>&1
}

missing=()
for package in "${packages[@]}"; do
    if ! provided_otherwise "$package" && ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    if $web_check; then install_web_check; fi
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "Missing packages: ${missing[*]}; run this script as root or install sudo." >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
if $web_check; then install_web_check; fi

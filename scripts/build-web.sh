#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly) into build/web/, from Debian packages alone:
#   1. installs what is missing: the native build's packages, Debian's emscripten, chromium, and
#      what turns source packages into the SQLite amalgamation (as root; otherwise it says what to run)
#   2. adds a deb-src entry beside the system's apt source when there is none
#   3. builds the libraries the game links (SQLite, Bullet, SDL2, Dear ImGui, TinyGLTF) for
#      WebAssembly from their Debian source packages into a cache folder, once per set of versions
#      (web/deps)
#   4. configures and builds the game: the web preset (-O2, build/web/; the site a host serves, and
#      play-web.sh, is build/web/site/), or with --test the web-test preset (-O1, build/web-test/, a
#      shorter build) and its tests
#
#   scripts/build-web.sh [--deps-only] [--test] [-j N]
#     --deps-only   stop after step 3
#     --test        build the web-test preset and run its tests: the autopilot under node, and the
#                   page in headless chromium (web/tests/page_test.mjs)
#     -j N          parallel jobs (default: the cores there are, at most 6)
#
# The cache folder is $BUSGAME_WEB_CACHE, or ~/.cache/busgame/web; build/web-deps links to the
# prefix in use. Each step says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

deps_only=0
run_tests=0
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
while [ $# -gt 0 ]; do
    case "$1" in
        --deps-only) deps_only=1 ;;
        --test) run_tests=1 ;;
        -j) shift; jobs=$1 ;;
        -j*) jobs=${1#-j} ;;
        -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "build-web: unknown option \"$1\" (see --help)" >&2; exit 2 ;;
    esac
    shift
done

# Debian's emscripten runs its JS tools with node and needs Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

step_start=$SECONDS
step() {
    echo "build-web: $1 ($((SECONDS - step_start)) s)"
    step_start=$SECONDS
}

# --- 1. packages ---------------------------------------------------------------------------------
./scripts/install-deps.sh
web_packages=(
    emscripten   # the compiler, with its prebuilt system libraries
    chromium     # the browser that the page's tests drive headless
    dpkg-dev     # apt-get source unpacks with dpkg-source
    tcl          # SQLite's amalgamation is made by its Tcl tools
    brotli       # the site's brotli copies (web/make_site.sh)
)
missing=()
for p in "${web_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "build-web: missing packages; run as root:"
        echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
        exit 1
    fi
    echo "build-web: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
step "packages"

# --- 2. source packages --------------------------------------------------------------------------
# The versions apt would fetch; an empty answer means it knows no source packages yet.
source_version() {
    apt-get source --print-uris -qq "$1" 2>/dev/null | sed -n "s/.* $1_\([^ ]*\)\.dsc .*/\1/p" | head -n 1
}
if [ -z "$(source_version sqlite3)" ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "build-web: apt has no deb-src entry; as root, add one beside the deb entries and run apt-get update"
        exit 1
    fi
    # deb822 entries (Debian 12's default) or one-line ones, whichever the system has.
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            >/etc/apt/sources.list.d/busgame-deb-src.sources
    else
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >/etc/apt/sources.list.d/busgame-deb-src.list
    fi
    apt-get update -qq
fi
sources=(sqlite3 bullet libsdl2 imgui)
declare -A version
for p in "${sources[@]}"; do
    version[$p]=$(source_version "$p")
    if [ -z "${version[$p]}" ]; then
        echo "build-web: apt knows no source package \"$p\"" >&2
        exit 1
    fi
done
# Header-only packages are copied from the system's headers, so their versions count too.
header_packages=(libglm-dev nlohmann-json3-dev libcli11-dev libspdlog-dev libfmt-dev libtinygltf-dev)
key_text="emscripten $(dpkg-query -W -f='${Version}' emscripten)"
for p in "${sources[@]}"; do
    key_text+=$'\n'"$p ${version[$p]}"
done
for p in "${header_packages[@]}"; do
    key_text+=$'\n'"$p $(dpkg-query -W -f='${Version}' "$p")"
done
# The recipe itself: a change to web/deps rebuilds.
key_text+=$'\n'"recipe $(cat web/deps/* | sha256sum | cut -c1-16)"
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)

cache=${BUSGAME_WEB_CACHE:-$HOME/.cache/busgame/web}
deps=$cache/deps-$key
mkdir -p "$cache"

# --- 3. the libraries, for WebAssembly -----------------------------------------------------------
exec 9>"$cache/.lock"
flock 9 # one build of the libraries at a time per cache
if [ -f "$deps/versions.txt" ]; then
    echo "build-web: libraries for WebAssembly from the cache ($deps)"
else
    echo "build-web: building the libraries for WebAssembly into $deps"
    specs=()
    for p in "${sources[@]}"; do
        specs+=("$p=${version[$p]}")
    done
    rm -rf "$deps.partial"
    web/deps/build.sh "$deps.partial" "$jobs" "${specs[@]}"
    printf '%s\n' "$key_text" >"$deps.partial/prefix/versions.txt"
    mv "$deps.partial/prefix" "$deps"
    rm -rf "$deps.partial" # only the prefix is kept; the sources are a download away
    # The three newest sets stay (worktrees may differ); older ones go.
    ls -1dt "$cache"/deps-* | grep -v '\.partial$' | tail -n +4 | xargs -r rm -rf
    step "libraries built for WebAssembly"
fi
flock -u 9
mkdir -p build
ln -sfn "$deps" build/web-deps
[ "$deps_only" -eq 1 ] && exit 0

# --- 4. the game ---------------------------------------------------------------------------------
preset=web
[ "$run_tests" -eq 1 ] && preset=web-test
cmake --preset "$preset" >/dev/null
step "configured (build/$preset)"
cmake --build --preset "$preset" -j "$jobs"
step "built"
if [ "$run_tests" -eq 1 ]; then
    ctest --preset "$preset" -j "$jobs"
    step "tests"
fi

#!/usr/bin/env bash
# Builds the game's libraries for WebAssembly from Debian source packages into WORK/prefix:
#   web/deps/build.sh WORK JOBS sqlite3=VERSION bullet=VERSION libsdl2=VERSION imgui=VERSION
# scripts/build-web.sh calls it once per set of versions and keeps only the prefix. Needs apt's
# deb-src entries, emscripten, dpkg-dev and tcl (the amalgamation's tools).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$1
jobs=$2
shift 2
mkdir -p "$work/src" "$work/prefix/include" "$work/prefix/share/cmake"
work=$(cd "$work" && pwd)

started=$SECONDS
say() { echo "build-web: $1 ($((SECONDS - started)) s)"; started=$SECONDS; }

declare -A dir
for spec in "$@"; do
    name=${spec%%=*}
    (cd "$work/src" && apt-get source -qq "$spec" >"$work/src/$name.log" 2>&1) || {
        echo "build-web: apt-get source $spec failed:" >&2
        tail -n 5 "$work/src/$name.log" >&2
        exit 1
    }
    dir[$name]=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$name-*" | head -n 1)
done
say "source packages fetched and unpacked"

# SQLite's source package is its whole tree; its own tools make the one-file amalgamation.
mkdir -p "$work/sqlite"
(cd "$work/sqlite" && "${dir[sqlite3]}/configure" --disable-tcl --disable-readline >configure.log 2>&1 &&
    make -j"$jobs" sqlite3.c >make.log 2>&1) || {
    echo "build-web: making the SQLite amalgamation failed; see $work/sqlite/*.log" >&2
    exit 1
}
say "SQLite amalgamation made"

# Header-only libraries from the system, with the CMake files that find them: those compute their
# paths from where they lie, so the copies find the copied headers. First, since the glTF reader's
# implementation below is compiled from its header (which includes nlohmann-json's).
cp -r /usr/include/glm /usr/include/nlohmann /usr/include/CLI /usr/include/fmt /usr/include/spdlog \
    /usr/include/tiny_gltf.h "$work/prefix/include/"
cp -r /usr/share/cmake/glm /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$work/prefix/share/cmake/"

cmake -S "$here" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$work/prefix" -DSQLITE_AMALGAMATION="$work/sqlite" \
    -DBULLET_SOURCE="${dir[bullet]}" -DSDL2_SOURCE="${dir[libsdl2]}" -DIMGUI_SOURCE="${dir[imgui]}" \
    >"$work/configure.log" 2>&1 || {
    tail -n 30 "$work/configure.log" >&2
    exit 1
}
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 || {
    tail -n 30 "$work/build.log" >&2
    exit 1
}
cmake --install "$work/build" >/dev/null

say "libraries compiled"

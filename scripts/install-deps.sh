#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs to build, test and play, and only those
# that are missing. As root it runs apt-get itself; otherwise it prints the line to run.
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build pkg-config git
    # tests, benchmarks, fuzzing, sanitizers
    libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
    # the source checks; sox makes the sounds again to compare them with the committed ones
    clang-format clang-tidy sox
    # libraries of the engine layer
    libglm-dev libsqlite3-dev nlohmann-json3-dev libbullet-dev libspdlog-dev libcli11-dev
    libsdl2-dev libimgui-dev libpng-dev libgl-dev libasound2-dev libtinygltf-dev
    # the overlay text fonts of the window: Open Sans, and DejaVu where it is missing
    fonts-open-sans fonts-dejavu-core
    # a window without a display, for screenshot tests
    xvfb xauth libgl1-mesa-dri
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: every package is installed"
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: missing packages; run as root:"
    echo "  apt-get update && apt-get install -y ${missing[*]}"
    exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"

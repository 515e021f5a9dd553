#!/usr/bin/env bash
# The play command: installs what is missing, builds the game and plays it in a window (or, where
# no display is available, runs the headless autoplay). Extra arguments go to busgame.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target busgame
exec ./build/release/apps/busgame "$@"

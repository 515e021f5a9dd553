#!/usr/bin/env bash
# Pictures of the game to look at, made under a virtual X server with Mesa's software renderer on
# two threads (the game's target): the showroom, a level at its start, driving, boarding at the
# stop and parking in the bay, each at 1280x720, 1920x1080 and 1080x2340 (a tall phone).
# Usage: scripts/drive-screenshots.sh [BUILD_DIR] [OUT_DIR]   (build/release, build/drive-screenshots)
# The autopilot plays level 1 from a fresh save with seed 1, so the moments are the same each run.
set -euo pipefail
build="${1:-build/release}"
out="${2:-build/drive-screenshots}"
busgame="$build/apps/busgame"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "drive-screenshots: xvfb-run is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2

# The moment of each picture, in frames of 1/60 s from the start: the autopilot presses through
# the menu in the first second, stops at the stop near 11 s and parks near 30 s.
moments=("showroom 55" "start 100" "driving 420" "boarding 740" "parking 1900")
for size in 1280x720 1920x1080 1080x2340; do
    for moment in "${moments[@]}"; do
        read -r name frames <<<"$moment"
        file="$out/${name}_${size}.png"
        rm -rf "$out/save"
        xvfb-run -a -s "-screen 0 2400x2400x24" "$busgame" --autopilot --window "$size" \
            --screenshot "$file" --frames "$frames" --save-dir "$out/save" --seed 1 | grep "wrote" || true
    done
done
rm -rf "$out/save"

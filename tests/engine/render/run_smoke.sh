#!/bin/sh
# Draws the smoke street under a virtual X server and checks the picture.
# Usage: run_smoke.sh RENDER_SMOKE OUTPUT_PNG. Fails where xvfb-run is missing (the test command installs it).
set -eu
smoke="$1"
out="$2"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "render smoke: xvfb-run is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
rm -f "$out"
xvfb-run -a -s "-screen 0 1280x720x24" "$smoke" --out "$out" --frames 5
"$smoke" --check "$out"
# The view drawn smaller and stretched, as on software GL: the same street, the right way round.
stretched="${out%.png}-stretched.png"
rm -f "$stretched"
xvfb-run -a -s "-screen 0 1280x720x24" "$smoke" --out "$stretched" --frames 5 --resolution-scale 0.75
"$smoke" --check "$stretched"

#!/bin/sh
# Plays one playtest in the window under a virtual X server, at 1280 x 720, on a fresh save folder:
# what only the window does (its SDL input, the screen it sizes every frame) is played as a player
# meets it. Usage: run_window_playtest.sh BUSGAME PLAYTEST OUT_DIR [ARGS...] (ARGS go to busgame).
set -eu
busgame="$1"
playtest="$2"
out="$3"
shift 3
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "busgame window playtest: xvfb-run is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
rm -rf "$out"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy
# A playtest plays in the window when it ends in a screenshot.
exec xvfb-run -a -s "-screen 0 1280x720x24" "$busgame" --window 1280x720 --script "$playtest" \
    --screenshot "$out/last.png" --save-dir "$out/save" --seed 1 "$@"

#!/bin/sh
# A level run played in the window, at the window's own frame durations, is kept as a replay that
# ends in the same state played back headless and in the window.
# Usage: run_replay_window.sh BUSGAME OUT_DIR
set -eu
busgame="$1"
out="$2"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "busgame replay in the window: xvfb-run is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
rm -rf "$out"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy

xvfb-run -a -s "-screen 0 1280x720x24" "$busgame" --autopilot --frames 400 --save-dir "$out/save" >/dev/null
replay=$(ls "$out"/save/replays/*.replay | head -n 1)
if [ -z "$replay" ]; then
    echo "busgame replay in the window: the level run left no replay in $out/save/replays" >&2
    exit 1
fi
recorded=$(sed -n 's/^end [0-9]* \([0-9a-f]*\)$/\1/p' "$replay")
"$busgame" replay "$replay" --headless | tee "$out/headless.txt"
xvfb-run -a -s "-screen 0 1280x720x24" "$busgame" replay "$replay" | tee "$out/window.txt"
for played in headless window; do
    if ! grep -q "state hash $recorded, as recorded" "$out/$played.txt"; then
        echo "busgame replay in the window: played back $played, it did not end in $recorded" >&2
        exit 1
    fi
done

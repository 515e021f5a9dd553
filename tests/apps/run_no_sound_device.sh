#!/bin/sh
# The game under a virtual X server with ALSA as the sound driver: where there is no sound card,
# a player's terminal gets the game's one warning, never the ALSA library's raw lines (those go
# to the log file). Where there is a card, nothing at all is said about sound.
# Usage: run_no_sound_device.sh BUSGAME OUT_DIR
set -eu
busgame="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out"
SDL_AUDIODRIVER=alsa xvfb-run -a -s "-screen 0 640x360x24" "$busgame" --screenshot "$out/shot.png" --frames 2 \
    --save-dir "$out/save" 2>"$out/stderr.txt" >/dev/null
if grep -q '^ALSA lib' "$out/stderr.txt"; then
    echo "busgame: the ALSA library's own lines reached the console:" >&2
    cat "$out/stderr.txt" >&2
    exit 1
fi
sound_lines=$(grep -c -i 'sound' "$out/stderr.txt" || true)
if [ "$sound_lines" -gt 1 ]; then
    echo "busgame: more than one line about sound:" >&2
    cat "$out/stderr.txt" >&2
    exit 1
fi
echo "console: $(cat "$out/stderr.txt")"

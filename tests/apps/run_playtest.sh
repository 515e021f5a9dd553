#!/bin/sh
# Runs one playtest on a fresh save folder. Usage: run_playtest.sh BUSGAME PLAYTEST SAVE_DIR [ARGS...]
# (ARGS go to busgame: --build classic for the classic level set's playtests).
set -eu
busgame="$1"
playtest="$2"
save="$3"
shift 3
rm -rf "$save"
exec "$busgame" --headless --script "$playtest" --save-dir "$save" --seed 1 "$@"

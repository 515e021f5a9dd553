#!/bin/sh
# Runs one playtest on a fresh save folder. Usage: run_playtest.sh BUSGAME PLAYTEST SAVE_DIR
set -eu
rm -rf "$3"
exec "$1" --headless --script "$2" --save-dir "$3" --seed 1

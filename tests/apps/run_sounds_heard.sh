#!/bin/sh
# The level's moments are heard: with -v the program logs a "sound: <clip>" line for every sound it
# starts. An autopilot run of level 1 opens and closes the doors, rings the chime when everyone is
# aboard, plays the complete fanfare and counts the coins; a playtest that knocks a cone hears it.
# Usage: run_sounds_heard.sh BUSGAME DATA_DIR WORK_DIR
set -eu
busgame="$1"
data="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"

"$busgame" --headless --autopilot -v --seed 1 --save-dir "$work/autopilot" >"$work/autopilot.log" 2>&1
"$busgame" --headless -v --seed 1 --script "$data/playtests/level2_cone_knocked.playtest" \
    --save-dir "$work/cone" >"$work/cone.log" 2>&1

status=0
for clip in door_open door_close chime complete coins; do
    if ! grep -q "sound: $clip\$" "$work/autopilot.log"; then
        echo "the autopilot's level 1 logged no \"sound: $clip\""
        status=1
    fi
done
if ! grep -q "sound: cone\$" "$work/cone.log"; then
    echo "the knocked cone's playtest logged no \"sound: cone\""
    status=1
fi
[ "$status" -eq 0 ] && echo "every moment was heard"
exit "$status"

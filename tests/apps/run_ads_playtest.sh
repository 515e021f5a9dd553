#!/bin/sh
# Plays the pause-and-fail playtest with the ads given, and reads in its log what the ads did: with
# none (the default where there is no ad network) no ad may open and no card come up; with the
# stand-ins (demo) the card comes up at each of the three asks that find an ad loaded.
# Usage: run_ads_playtest.sh BUSGAME PLAYTEST OUT_DIR none|demo
set -eu
busgame="$1"
playtest="$2"
out="$3"
ads="$4"
rm -rf "$out"
mkdir -p "$out"
if [ "$ads" = none ]; then
    choice="" # the default
else
    choice="--ads $ads"
fi
# shellcheck disable=SC2086 # the choice is one option and its value, or nothing
"$busgame" --headless -v --script "$playtest" --save-dir "$out/save" --seed 1 $choice >"$out/log.txt" 2>&1 || {
    tail -5 "$out/log.txt" >&2
    exit 1
}
opens=$(grep -c " adOpens$" "$out/log.txt" || true)
cards=$(grep -c "^ad card: .* shown$" "$out/log.txt" || true)
if [ "$ads" = none ] && { [ "$opens" -ne 0 ] || [ "$cards" -ne 0 ]; }; then
    echo "busgame ads: without an ad network $opens ads opened and $cards cards came up; expected none" >&2
    exit 1
fi
if [ "$ads" = demo ] && { [ "$opens" -lt 3 ] || [ "$cards" -lt 3 ]; }; then
    echo "busgame ads: with the stand-ins $opens ads opened and $cards cards came up; expected 3 of each" >&2
    exit 1
fi
echo "busgame ads ($ads): $opens opened, $cards cards"

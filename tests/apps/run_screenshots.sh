#!/bin/sh
# Screenshots of the game under a virtual X server: the menu must be a picture, and a level played
# by the autopilot must show the bus in view in its own colour: driving, boarding at the stop (the
# close-up) and on a tall phone's screen.
# Usage: run_screenshots.sh BUSGAME SCREENSHOT_CHECK DATA_DIR OUT_DIR
# Fails where xvfb-run or the shipped content is missing: the test command installs the one and
# ships the other.
set -eu
busgame="$1"
check="$2"
data="$3"
out="$4"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "busgame screenshots: xvfb-run is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
rm -rf "$out"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy

if ! grep -q '"MainMenuScript"' "$data/scenes/Menu.json"; then
    echo "busgame screenshots: $data/scenes/Menu.json has no MainMenuScript" >&2
    exit 1
fi
xvfb-run -a -s "-screen 0 1280x720x24" "$busgame" --screenshot "$out/menu.png" --frames 240 \
    --save-dir "$out/save-menu" --seed 1
"$check" "$out/menu.png"

if ! grep -q '"GameManager"' "$data/scenes/MySceneMobile.json"; then
    echo "busgame screenshots: $data/scenes/MySceneMobile.json has no GameManager" >&2
    exit 1
fi
xvfb-run -a -s "-screen 0 1280x720x24" "$busgame" --autopilot --screenshot "$out/level.png" --frames 900 \
    --save-dir "$out/save-level" --seed 1 | tee "$out/level.txt"
colour=$(sed -n 's/.*bus colour \(#[0-9a-f]\{6\}\), in view.*/\1/p' "$out/level.txt")
if [ -z "$colour" ]; then
    echo "busgame screenshots: the level picture has no bus in view: $(cat "$out/level.txt")" >&2
    exit 1
fi
"$check" "$out/level.png" --colour "$colour"

# At the stop, while the passengers board: the close-up shows the coach, its doors open.
xvfb-run -a -s "-screen 0 1280x720x24" "$busgame" --autopilot --screenshot "$out/boarding.png" --frames 740 \
    --save-dir "$out/save-boarding" --seed 1 | tee "$out/boarding.txt"
colour=$(sed -n 's/.*bus colour \(#[0-9a-f]\{6\}\), in view.*/\1/p' "$out/boarding.txt")
if [ -z "$colour" ]; then
    echo "busgame screenshots: the boarding picture has no bus in view: $(cat "$out/boarding.txt")" >&2
    exit 1
fi
"$check" "$out/boarding.png" --colour "$colour"

# A tall phone's screen, driving towards the stop (before the fade into the boarding close-up): the
# chase camera frames the coach there too.
xvfb-run -a -s "-screen 0 1200x2400x24" "$busgame" --autopilot --window 1080x2340 --screenshot "$out/tall.png" \
    --frames 300 --save-dir "$out/save-tall" --seed 1 | tee "$out/tall.txt"
if ! grep -q "1080x2340" "$out/tall.txt"; then
    echo "busgame screenshots: the tall picture is not 1080x2340: $(cat "$out/tall.txt")" >&2
    exit 1
fi
colour=$(sed -n 's/.*bus colour \(#[0-9a-f]\{6\}\), in view.*/\1/p' "$out/tall.txt")
if [ -z "$colour" ]; then
    echo "busgame screenshots: the tall picture has no bus in view: $(cat "$out/tall.txt")" >&2
    exit 1
fi
"$check" "$out/tall.png" --colour "$colour"

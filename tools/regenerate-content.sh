#!/usr/bin/env bash
# Writes the generated editor data again, in the one order that keeps every addition:
# the gameplay scene and town, then the menu, then the camera rigs and ambient actors on top,
# then the classic build. The game never runs these tools; their output is committed.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 tools/gen_play_content.py
python3 tools/gen_menu_scene.py 8 > data/scenes/Menu.json
python3 tools/add_controls_content.py environment gameplay menu
python3 classic/tools/make_classic_scenes.py

#!/usr/bin/env bash
# Writes the generated editor data again: the gameplay scene, the town and the buses, the menu, then
# the classic build. The game never runs these tools; their output is committed.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 tools/content/make_content.py
python3 tools/gen_menu_scene.py > data/scenes/Menu.json
python3 classic/tools/make_classic_scenes.py
python3 tools/gen_web_icons.py web/icons

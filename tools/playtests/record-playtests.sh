#!/bin/sh
# Records the keyed playtests of data/playtests again: each level driven by keys to its end, one
# level failed by driving into a cone, and a few classic truck levels won and one lost. Run it from a configured release build after a change that
# moves the bus (its physics, the buses' data, the town or the levels), and commit what it writes:
#
#   cmake --build --preset release --target record_playtest && tools/playtests/record-playtests.sh
set -eu
cd "$(dirname "$0")/../.."
record=build/release/tools/playtests/record_playtest
if [ ! -x "$record" ]; then
    echo "record-playtests.sh: build the recorder first: cmake --build --preset release --target record_playtest" >&2
    exit 1
fi
for level in 1 2 3 4 5 6 7 8; do
    "$record" --level "$level" --out "data/playtests/level${level}_by_keys.playtest"
done
"$record" --level 2 --into-cone Levels/Level2/Cones/StopCone1 --out data/playtests/level2_cone_knocked.playtest
# The classic truck levels: three driven to the finish with their cargo (the stacked cargo of level 8
# slowly), and level 8 driven too fast, so that a box falls off.
mkdir -p data/playtests/classic
for level in 1 5; do
    "$record" --build classic --level "$level" --out "data/playtests/classic/level${level}_by_keys.playtest"
done
"$record" --build classic --level 8 --cruise 25 --out data/playtests/classic/level8_by_keys.playtest
"$record" --build classic --level 8 --cruise 55 --corner 5 --lose --out data/playtests/classic/level8_cargo_lost.playtest

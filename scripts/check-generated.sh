#!/usr/bin/env bash
# The committed generated data matches its generators: the scenes, templates and builds that
# tools/regenerate-content.sh writes, and the sounds of tools/sound/make-sounds.sh, are made again
# in a scratch copy and compared with data/ byte for byte; with `--models`, the models of tools/art
# too (Blender; the test command runs without it).
# Prints what differs and fails; changes nothing in the work tree.
set -euo pipefail
cd "$(dirname "$0")/.."
models=no
[ "${1:-}" = "--models" ] && models=yes

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0

# The generators write into the tree they sit in: run them in a copy of the parts they read.
mkdir -p "$work/tree/classic"
cp -r tools data "$work/tree/"
cp -r classic/tools "$work/tree/classic/"
(cd "$work/tree" && ./tools/regenerate-content.sh >/dev/null)
if ! diff -r -q data "$work/tree/data" >"$work/content.diff"; then
    echo "check-generated: data/ differs from what tools/regenerate-content.sh writes (run it and commit):"
    sed 's/^/  /' "$work/content.diff"
    status=1
fi

if command -v sox >/dev/null 2>&1; then
    tools/sound/make-sounds.sh "$work/sounds" >/dev/null
    for made in "$work"/sounds/*.wav; do
        if ! cmp -s "$made" "data/sounds/$(basename "$made")"; then
            echo "check-generated: data/sounds/$(basename "$made") differs from what tools/sound/make-sounds.sh makes"
            status=1
        fi
    done
else
    echo "check-generated: sox is not installed; the sounds were not made again"
fi

if [ "$models" = yes ]; then
    mkdir -p "$work/models"
    if ! blender -b --factory-startup --python-exit-code 1 -P tools/art/make_models.py -- "$work/models" \
        >"$work/blender.log" 2>&1; then
        cat "$work/blender.log"
        echo "check-generated: Blender failed (its output is above)"
        exit 1
    fi
    for made in "$work"/models/*; do
        if ! cmp -s "$made" "data/models/$(basename "$made")"; then
            echo "check-generated: data/models/$(basename "$made") differs from what tools/art/make-models.sh makes"
            status=1
        fi
    done
fi

[ "$status" -eq 0 ] && echo "check-generated: the generated data matches its generators"
exit "$status"

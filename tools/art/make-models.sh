#!/bin/sh
# Regenerates every model in data/models/ (and its manifest.json) with Blender run headless, then checks
# what it wrote. Installs Blender and the numpy its glTF exporter needs when they are missing (as root;
# otherwise it prints the apt-get line to run). Arguments, if any, are model names to rewrite alone.
set -eu
cd "$(dirname "$0")/../.."

missing=""
command -v blender >/dev/null 2>&1 || missing="$missing blender"
dpkg -s python3-numpy >/dev/null 2>&1 || missing="$missing python3-numpy"
if [ -n "$missing" ]; then
    if [ "$(id -u)" = 0 ]; then
        apt-get install -y --no-install-recommends $missing
    else
        echo "make-models.sh: missing packages; as root run: apt-get install -y --no-install-recommends$missing" >&2
        exit 1
    fi
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! blender -b --factory-startup --python-exit-code 1 -P tools/art/make_models.py -- data/models "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "make-models.sh: Blender failed (its output is above)" >&2
    exit 1
fi
grep -E '^[a-z_]+ +([0-9]+ triangles|removed)$' "$log" || true
python3 tools/art/check_models.py data/models

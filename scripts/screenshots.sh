#!/usr/bin/env bash
# Makes the README's screenshots from the program's own --screenshot, under a virtual X server: each
# screen (the menu as it opens and the playtests in scripts/screenshots/) at
# each size, written small to docs/screenshots/NAME-WIDTHxHEIGHT.png.
#
#   scripts/screenshots.sh [BUSGAME] [SIZE...]     sizes as 1280x720 (default: 1280x720 1080x2340)
#
# OUT_DIR=... writes elsewhere; SHRINK=1 keeps full size (default 2, and 3 for portrait pictures).
set -euo pipefail
cd "$(dirname "$0")/.."
busgame="${1:-build/release/apps/busgame}"
shift || true
sizes=("$@")
if [ ${#sizes[@]} -eq 0 ]; then
    sizes=(1280x720 1080x2340)
fi
out="${OUT_DIR:-docs/screenshots}"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "screenshots: xvfb-run is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
if [ ! -x "$busgame" ]; then
    echo "screenshots: [$busgame] is not built (cmake --build --preset release)" >&2
    exit 1
fi
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

shot() { # NAME SIZE ARGS...
    local name="$1" size="$2"
    shift 2
    local w="${size%x*}" h="${size#*x}"
    local shrink="${SHRINK:-$([ "$h" -gt "$w" ] && echo 3 || echo 2)}"
    local big=$((w > h ? w : h))
    rm -rf "$work/save"
    xvfb-run -a -s "-screen 0 $((big + 64))x$((big + 64))x24" "$busgame" --window "$size" \
        --screenshot "$out/$name-$size.png" --screenshot-shrink "$shrink" --save-dir "$work/save" --seed 1 "$@" \
        >"$work/log.txt" 2>&1 || {
        echo "screenshots: $name at $size failed:" >&2
        tail -5 "$work/log.txt" >&2
        exit 1
    }
    echo "screenshots: $out/$name-$size.png"
}

for size in "${sizes[@]}"; do
    shot menu "$size" --frames 90
    for script in scripts/screenshots/*.playtest; do
        name="$(basename "$script" .playtest)"
        shot "$name" "$size" --script "$script"
    done
done

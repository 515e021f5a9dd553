#!/usr/bin/env bash
# The browser build's program under node: the headless autopilot plays level 1 from a fresh save
# (the save folder is in memory), and prints the timeline the native program prints: the same
# events at the same times, and the same resting pose to within a few units in the last place of
# each coordinate (musl's sinf and atan2f, under Bullet and the coach's steering, may round a last
# bit the other way from glibc's, and the physics carries that into the pose).
#   autopilot.sh completes JS
#   autopilot.sh same-as-native JS NATIVE     (exit 77, skipped, when NATIVE is not built)
set -uo pipefail
mode=$1
js=$2
run_web() {
    # The data file is found beside the script only from its own folder.
    (cd "$(dirname "$js")" && node --no-experimental-fetch "$(basename "$js")" --headless --autopilot --seed 7)
}

case "$mode" in
completes)
    out=$(run_web 2>/dev/null)
    rc=$?
    printf '%s\n' "$out"
    if [ "$rc" -ne 0 ]; then
        echo "autopilot.sh: the program exited with $rc"
        exit 1
    fi
    grep -q 'level 1 complete: 505 coins paid, "TotalCoins" 505, "LevelUnlocked" 1' <<<"$out" &&
        grep -q '^autopilot: 1 level completed$' <<<"$out" || {
        echo "autopilot.sh: level 1 was not completed"
        exit 1
    }
    ;;
same-as-native)
    native=$3
    if [ ! -x "$native" ]; then
        echo "autopilot.sh: no native program at $native (build the release preset); nothing to compare"
        exit 77
    fi
    save=$(mktemp -d)
    trap 'rm -rf "$save"' EXIT
    "$native" --headless --autopilot --seed 7 --save-dir "$save" >"$save/native.txt" 2>/dev/null
    run_web >"$save/web.txt" 2>/dev/null
    if ! diff -u "$save/native.txt" "$save/web.txt" >"$save/diff.txt"; then
        python3 - "$save/native.txt" "$save/web.txt" <<'PY' || { cat "$save/diff.txt"; exit 1; }
import math, re, sys
pose = re.compile(r'^(.*the bus rests at )\((.*)\)$')
native, web = (open(f).read().splitlines() for f in sys.argv[1:3])
if len(native) != len(web):
    sys.exit('autopilot.sh: the timelines differ in length (below: - native, + web)')
for n, w in zip(native, web):
    if n == w:
        continue
    pn, pw = pose.match(n), pose.match(w)
    if not pn or not pw or pn.group(1) != pw.group(1):
        sys.exit('autopilot.sh: the timelines differ (below: - native, + web)')
    for a, b in zip(map(float.fromhex, pn.group(2).split(', ')), map(float.fromhex, pw.group(2).split(', '))):
        # float coordinates: 2^-23 of their size is one unit in the last place
        if abs(a - b) > 8 * max(abs(a), abs(b)) * 2.0 ** -23 + 2.0 ** -40:
            sys.exit(f'autopilot.sh: the resting pose differs beyond its last bits: {n.strip()} / {w.strip()}')
PY
    fi
    cat "$save/web.txt"
    ;;
*)
    echo "autopilot.sh: unknown mode \"$mode\"" >&2
    exit 2
    ;;
esac

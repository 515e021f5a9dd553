#!/usr/bin/env bash
# The browser build's program under node: the headless autopilot plays level 1 from a fresh save
# (the save folder is in memory), and prints the timeline the native program prints.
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
    if ! diff -u "$save/native.txt" "$save/web.txt"; then
        echo "autopilot.sh: the timelines differ (above: - native, + web)"
        exit 1
    fi
    cat "$save/web.txt"
    ;;
*)
    echo "autopilot.sh: unknown mode \"$mode\"" >&2
    exit 2
    ;;
esac

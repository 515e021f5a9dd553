#!/usr/bin/env bash
# The source checks of the test command: formatting, the module rule for internal/ folders, one type
# of a name, no circle of files in a game folder, and clang-tidy (.clang-tidy). Fails, listing every finding, when any check finds something.
#
# Usage: scripts/check-source.sh BUILD_DIR [JOBS]
# BUILD_DIR is a configured unity build (the release preset's): clang-tidy reads its
# compile_commands.json and checks the unity batches, so that every header is parsed once per batch
# rather than once per source (a sixth of the time), and reports findings in the sources inside.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/check-source.sh BUILD_DIR [JOBS]}
jobs=${2:-$(nproc)}
status=0

# 1. Formatting: every C++ file as .clang-format has it.
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${sources[@]}" 2>/tmp/busgame-format.$$; then
    echo "check-source: files not formatted (run clang-format -i on them):"
    grep -oE '^[^:]+\.(cpp|h)' /tmp/busgame-format.$$ | sort -u | sed 's/^/  /'
    status=1
fi
rm -f /tmp/busgame-format.$$

# 2. An internal/ folder belongs to its module: nothing outside the folder that holds it includes it,
# but the module's own tests (tests/<folder>/) and the benchmarks, which measure internals.
bad=$(git grep -nE '#include "[a-z_/]+/internal/' -- '*.cpp' '*.h' | while IFS=: read -r file line text; do
    included=$(sed -E 's/.*#include "([^"]+)\/internal\/.*/\1/' <<<"$text")
    case "$file" in "$included"/* | tests/"$included"/* | bench/*) ;; *) echo "  $file:$line: ${text#*#include }" ;; esac
done)
if [ -n "$bad" ]; then
    echo "check-source: includes of another module's internal/ headers:"
    echo "$bad"
    status=1
fi

# 3. One type of a name: two classes of one name in one namespace break the one-definition rule
# without a word from the compiler (the linker keeps one of their inline destructors for both).
# The engine's headers share one namespace; the game's folders share the global one.
dupes=$(git grep -hE '^(class|struct) [A-Za-z_][A-Za-z0-9_]*( final)?( : .*| *\{.*|)$' -- 'engine/*.h' |
    sed -E 's/^(class|struct) ([A-Za-z0-9_]+).*/\2/' | sort | uniq -d)
game_dupes=$(git grep -hE '^(class|struct) [A-Za-z_][A-Za-z0-9_]*( final)?( : .*| *\{.*|)$' -- \
    'progress/*.h' 'play/*.h' 'frontend/*.h' 'controls/*.h' 'ambient/*.h' 'services/*.h' 'classic/*.h' |
    sed -E 's/^(class|struct) ([A-Za-z0-9_]+).*/\2/' | sort | uniq -d)
if [ -n "$dupes$game_dupes" ]; then
    echo "check-source: type names declared twice in one namespace:"
    for name in $dupes $game_dupes; do
        git grep -nE "^(class|struct) $name\b" -- '*.h' | sed 's/^/  /'
    done
    status=1
fi

# 4. No circle of files inside a game folder: a component's header and source are one file here, and
# two that reach each other (a controller calling its screens calling it back) are one concern
# split in two, or a concern a level too low. The engine's modules are kept apart by the build.
if ! circles=$(python3 scripts/include_cycles.py progress play frontend controls ambient services classic apps); then
    echo "check-source: circles of files (each a header with its source):"
    echo "$circles"
    status=1
fi

# 5. clang-tidy on the game's and the engine's code (tests, benchmarks and fuzz targets left out).
if [ ! -f "$build/compile_commands.json" ]; then
    echo "check-source: $build/compile_commands.json is missing (configure the build first)"
    exit 1
fi
mapfile -t units < <(python3 - "$build/compile_commands.json" <<'PY'
import json, sys
for entry in json.load(open(sys.argv[1])):
    f = entry["file"]
    if not any(part in f for part in ("/tests/", "/bench/", "/fuzz/")):
        print(f)
PY
)
out=$(mktemp)
printf '%s\n' "${units[@]}" | xargs -P "$jobs" -n 1 clang-tidy -p "$build" --quiet >"$out" 2>/dev/null || true
if grep -qE ': (warning|error):' "$out"; then
    echo "check-source: clang-tidy findings:"
    grep -E ': (warning|error):' "$out" | sort -u | sed 's/^/  /'
    status=1
fi
rm -f "$out"

[ $status -eq 0 ] && echo "check-source: formatting, module rule, circles and clang-tidy clean (${#units[@]} units)"
exit $status

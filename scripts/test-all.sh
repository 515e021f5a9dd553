#!/usr/bin/env bash
# The test command: installs what is missing, then builds and runs every test in the normal
# build (warnings are errors), checks the sources (formatting, the module rule, clang-tidy), runs the
# tests that cross threads under ThreadSanitizer, the fuzz targets for a short bounded time, and the
# whole suite under AddressSanitizer + UndefinedBehaviorSanitizer. It ends with CTest's summary of
# that last run.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)
run_suite() {
    local preset=$1
    shift
    echo "== $preset: configure and build"
    cmake --preset "$preset" -DBUSGAME_WERROR=ON >/dev/null
    cmake --build --preset "$preset" -j "$jobs" "$@"
    echo "== $preset: tests"
    ctest --preset "$preset" -j "$jobs"
}

run_suite release
echo "== source checks: formatting, module rule, clang-tidy"
./scripts/check-source.sh build/release "$jobs"
# ThreadSanitizer: only the binaries of the tests that cross threads (named *thread*, labelled
# "threads"), which is all the tsan preset runs.
run_suite tsan --target thread_tests
if [ -x scripts/run-fuzz.sh ]; then
    ./scripts/run-fuzz.sh
fi
run_suite asan

#!/usr/bin/env bash
# The test command: installs what is missing, then
#   1. the source checks (formatting, the module rule, one type per name, clang-tidy) on the release
#      configuration, the check that the generated data matches its generators, and the release
#      build of the program, the benchmarks and the soak (the one test that needs the optimised
#      build: it plays 200 levels), with the soak run beside the next stage;
#   2. the asan build (clang; AddressSanitizer everywhere, UndefinedBehaviorSanitizer in the
#      libraries; without unity files, so every header and source compiles on its own) with every
#      other test: unit tests, the program's end-to-end tests, playtests and the window's
#      screenshots under Xvfb;
#   3. the fuzz targets of that build, each for a short bounded time;
#   4. the ThreadSanitizer build of the tests that cross threads;
#   5. the browser build (WebAssembly, at -O1) with its tests: the autopilot under node beside the
#      release program's timeline, and the page in headless chromium.
# Warnings are errors throughout. It ends with the time each stage took.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)
timings=()
began=$SECONDS
stage_start=$SECONDS
stage_done() {
    timings+=("$(printf '%-44s %4d s' "$1" $((SECONDS - stage_start)))")
    stage_start=$SECONDS
}

echo "== release: configure, source checks"
cmake --preset release -DBUSGAME_WERROR=ON >/dev/null
./scripts/check-source.sh build/release "$jobs"
./scripts/check-generated.sh
stage_done "source checks"
echo "== release: the program, the benchmarks and the soak"
cmake --build --preset release -j "$jobs" --target busgame benchmarks apps_soak_tests
# The soak plays on one core for a while: it runs beside the asan build, which has the other cores,
# and the script waits for it (and fails with it) before the asan tests.
soak_log=build/release/soak.log
ctest --preset release -L soak >"$soak_log" 2>&1 &
soak_pid=$!
stage_done "release build"

echo "== asan: configure and build (the soak runs beside it)"
cmake --preset asan -DBUSGAME_WERROR=ON >/dev/null
cmake --build --preset asan -j "$jobs"
stage_done "asan build"
soak_status=0
wait "$soak_pid" || soak_status=$?
cat "$soak_log"
if [ "$soak_status" -ne 0 ]; then
    echo "== the soak failed (above)" >&2
    exit "$soak_status"
fi
stage_done "the rest of the soak"
echo "== asan: tests"
ctest --preset asan -j "$jobs" -LE soak
stage_done "asan tests"

FUZZ_SECONDS=${FUZZ_SECONDS:-10} ./scripts/run-fuzz.sh
stage_done "fuzzing"

# ThreadSanitizer: only the binaries of the tests that cross threads (labelled "threads").
echo "== tsan: configure and build"
cmake --preset tsan -DBUSGAME_WERROR=ON >/dev/null
cmake --build --preset tsan -j "$jobs" --target thread_tests
ctest --preset tsan -j "$jobs"
stage_done "tsan build and tests"

echo "== web: the browser build and its page in headless chromium"
./scripts/build-web.sh --test -j "$jobs"
stage_done "web build and tests"

echo "== test command done in $((SECONDS - began)) s"
printf '  %s\n' "${timings[@]}"

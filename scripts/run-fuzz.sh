#!/usr/bin/env bash
# Builds the fuzz targets (in the `asan` preset: clang, libFuzzer, ASan, with UBSan and coverage in the
# libraries) and runs every one for a bounded time over its seed files in fuzz/corpus/<name>/, as many
# at once as there are cores. Inputs it finds go to a scratch folder, never into the repository; a
# crash leaves its input in build/asan/fuzz-artifacts/ and makes this script exit non-zero. A target's
# words for the fuzzer may sit in fuzz/<name>.dict. FUZZ_SECONDS sets the time per target (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-20}
jobs=${FUZZ_JOBS:-$(nproc)}
echo "== fuzz: configure and build"
cmake --preset asan >/dev/null
cmake --build --preset asan --target fuzz_targets -j "$(nproc)"

artifacts=build/asan/fuzz-artifacts
mkdir -p "$artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run_one() {
    local target=$1 name
    name=$(basename "$target" _fuzz)
    mkdir -p "$scratch/$name"
    local dict=()
    if [ -f "fuzz/$name.dict" ]; then
        dict=(-dict="fuzz/$name.dict")
    fi
    if UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
        "$target" -max_total_time="$seconds" -runs=5000000 -timeout=10 -print_final_stats=1 "${dict[@]}" \
        -artifact_prefix="$artifacts/$name-" "$scratch/$name" "fuzz/corpus/$name" >"$scratch/$name.log" 2>&1; then
        echo "== fuzz: $name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$name.log" | grep -o '[0-9]*$') inputs in ${seconds} s, nothing found"
    else
        echo "== fuzz: $name FOUND A FAULT:"
        tail -40 "$scratch/$name.log"
        return 1
    fi
}

targets=(build/asan/fuzz/*_fuzz)
status=0
running=0
for target in "${targets[@]}"; do
    [ -x "$target" ] || continue
    run_one "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || status=1
        running=$((running - 1))
    fi
done
while [ "$running" -gt 0 ]; do
    wait -n || status=1
    running=$((running - 1))
done
if [ "${#targets[@]}" -eq 0 ]; then
    echo "fuzz: no targets were built" >&2
    exit 1
fi
exit $status

#!/usr/bin/env bash
# Builds the fuzz targets (the `fuzz` preset: clang, libFuzzer, ASan + UBSan) and runs every one
# for a bounded time over its seed files in fuzz/corpus/<name>/. Inputs it finds go to a scratch
# folder, never into the repository; a crash leaves its input in build/fuzz/artifacts/ and makes
# this script exit non-zero. A target's words for the fuzzer may sit in fuzz/<name>.dict. FUZZ_SECONDS sets the time per target (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-20}
echo "== fuzz: configure and build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

mkdir -p build/fuzz/artifacts
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

count=0
for target in build/fuzz/fuzz/*_fuzz; do
    [ -x "$target" ] || continue
    name=$(basename "$target" _fuzz)
    echo "== fuzz: $name for ${seconds} s"
    mkdir -p "$scratch/$name"
    dict=()
    if [ -f "fuzz/$name.dict" ]; then
        dict=(-dict="fuzz/$name.dict")
    fi
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
        "$target" -max_total_time="$seconds" -runs=5000000 -timeout=10 -print_final_stats=1 "${dict[@]}" \
        -artifact_prefix="build/fuzz/artifacts/$name-" "$scratch/$name" "fuzz/corpus/$name"
    count=$((count + 1))
done

if [ "$count" -eq 0 ]; then
    echo "fuzz: no fuzz targets were built" >&2
    exit 1
fi

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
# FUZZ_SECONDS sets the time per target (default 20). Seeds: tests/fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${FUZZ_SECONDS:-20}
CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DSYNTH_FUZZ=ON -DSYNTH_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz -j "$(nproc)"
found=0
for bin in build/fuzz/*/fuzz_* build/fuzz/*/*/fuzz_*; do
    # A program, not a folder: a folder is "executable" too, and build/fuzz/corpus/ holds
    # one per target after the first run.
    [ -f "$bin" ] && [ -x "$bin" ] || continue
    found=1
    name=$(basename "$bin")
    work=build/fuzz/corpus/$name
    mkdir -p "$work"
    seeds=tests/fuzz/corpus/$name
    [ -d "$seeds" ] || seeds=""
    echo "-- $name for ${secs}s"
    "$bin" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        "$work" $seeds 2>&1 | tail -n 12
done
[ $found = 1 ] || echo "no fuzz targets built"

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time, as many at once
# as there are cores (each target is one process on one core, so each gets its whole time).
# FUZZ_SECONDS sets the time per target (default 20). Seeds: tests/fuzz/corpus/<target>/;
# a dictionary, where a target has one: tests/fuzz/<target>.dict.
# Exits non-zero when a target finds a crash (its report is printed).
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${FUZZ_SECONDS:-20}
CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DSYNTH_FUZZ=ON -DSYNTH_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz -j "$(nproc)"
logs=build/fuzz/logs
mkdir -p "$logs"
fuzz_one() {  # BINARY: its run's status; the log's tail is printed after all have run
    local bin=$1 name work seeds
    name=$(basename "$bin")
    work=build/fuzz/corpus/$name
    mkdir -p "$work"
    seeds=tests/fuzz/corpus/$name
    [ -d "$seeds" ] || seeds=""
    local dict=()  # the target's dictionary, where it has one
    [ -f "tests/fuzz/$name.dict" ] && dict=(-dict="tests/fuzz/$name.dict")
    local status=0
    "$bin" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        "${dict[@]}" "$work" $seeds >"$logs/$name.log" 2>&1 || status=$?
    echo "$status" >"$logs/$name.status"
}
bins=()
for bin in build/fuzz/*/fuzz_* build/fuzz/*/*/fuzz_*; do
    # A program, not a folder: a folder is "executable" too, and build/fuzz/corpus/ holds
    # one per target after the first run.
    [ -f "$bin" ] && [ -x "$bin" ] && bins+=("$bin")
done
[ ${#bins[@]} -gt 0 ] || { echo "no fuzz targets built"; exit 0; }
rm -f "$logs"/*.status
for bin in "${bins[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
    fuzz_one "$bin" &
done
wait
status=0
for bin in "${bins[@]}"; do
    name=$(basename "$bin")
    result=$(cat "$logs/$name.status" 2>/dev/null || echo "no status")
    echo "-- $name for ${secs}s: $([ "$result" = 0 ] && echo ok || echo "FAILED ($result)")"
    tail -n 12 "$logs/$name.log"
    [ "$result" = 0 ] || status=1
done
exit $status

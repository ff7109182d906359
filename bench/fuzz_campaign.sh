#!/usr/bin/env bash
# Fuzz campaign: builds the libFuzzer targets, runs each to CAMPAIGN_RUNS executions
# (default 10 million) or for CAMPAIGN_SECONDS when that is set, merges and minimises
# each corpus, and prints one table row per target:
#   target, executions, rate, coverage features, corpus files, crashes, slowest input.
#
#   CAMPAIGN_RUNS=10000000   executions per target
#   CAMPAIGN_SECONDS=300     time per target instead (wins over CAMPAIGN_RUNS)
#   CAMPAIGN_TARGETS="fuzz_state fuzz_midi"   a subset, started in that order (default: all)
#   CAMPAIGN_PARALLEL=2      targets run at once (default 1)
#   CAMPAIGN_SAVE=1          add each minimised corpus to tests/fuzz/corpus/<target>/
#   CAMPAIGN_REPORT=1        only print the table (and save) from the last campaign's files
#
# Work files go to build/fuzz/campaign/<target>/ (corpus, crash artefacts, log). The
# exit status is 1 when any target crashed; the artefacts are listed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${CAMPAIGN_RUNS:-10000000}
secs=${CAMPAIGN_SECONDS:-}
parallel=${CAMPAIGN_PARALLEL:-1}
out=build/fuzz/campaign

pids=()
kill_tree() {
    local c
    for c in $(pgrep -P "$1" || true); do kill_tree "$c"; done
    kill "$1" 2>/dev/null || true
}
stop_all() {
    local p
    for p in "${pids[@]}"; do kill_tree "$p"; done
}
trap stop_all EXIT
trap 'exit 130' INT TERM

CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DSYNTH_FUZZ=ON -DSYNTH_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz -j "$(nproc)" >/dev/null

built=()
for bin in build/fuzz/*/fuzz_* build/fuzz/*/*/fuzz_*; do
    [ -x "$bin" ] && [ -f "$bin" ] && built+=("$bin")
done
# Targets start in the order CAMPAIGN_TARGETS names them, so that with CAMPAIGN_PARALLEL
# the slowest can go first and the short ones fill in behind.
targets=()
for want in ${CAMPAIGN_TARGETS:-}; do
    for bin in "${built[@]}"; do
        [ "$(basename "$bin")" = "$want" ] && targets+=("$bin")
    done
done
[ -n "${CAMPAIGN_TARGETS:-}" ] || targets=("${built[@]}")
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built" >&2; exit 1; }

# The longest input a target is given, where the default (4096 bytes) only costs time.
# The name box target reads 120 events (360 bytes) of an input, the window's 64 (384
# bytes): mutating bytes past them would be wasted.
max_len_of() {
    case $1 in
    fuzz_name_box) echo 360 ;;
    fuzz_window) echo 384 ;;
    esac
}

# One target: fuzz, merge into a fresh minimal corpus, time every input of it.
campaign() {
    local bin=$root/$1 name dir seeds limit max_len
    name=$(basename "$bin")
    dir=$root/$out/$name
    mkdir -p "$dir/corpus" "$dir/artefacts"
    seeds=$root/tests/fuzz/corpus/$name
    [ -d "$seeds" ] || seeds=""
    if [ -n "$secs" ]; then limit=(-max_total_time="$secs"); else limit=(-runs="$runs"); fi
    max_len=$(max_len_of "$name")
    [ -z "$max_len" ] || limit+=(-max_len="$max_len")
    # The targets write into their working directory's relative paths: run from $dir.
    (cd "$dir" && "$bin" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/artefacts/" corpus $seeds >fuzz.log 2>&1) || true
    rm -rf "$dir/min" && mkdir -p "$dir/min"
    (cd "$dir" && "$bin" -merge=1 -timeout=10 -rss_limit_mb=2048 min corpus $seeds >merge.log 2>&1) || true
    rm -rf "$dir/corpus" && mv "$dir/min" "$dir/corpus"
    # "Executed FILE in N ms" per input, when given files.
    (cd "$dir" && find corpus -type f -print0 | xargs -0 -r -n 500 "$bin" -runs=1 -timeout=10 \
        >times.log 2>&1) || true
}

for bin in "${targets[@]}"; do
    [ "${CAMPAIGN_REPORT:-0}" = 1 ] && break
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
    campaign "$bin" &
    pids+=($!)
done
wait || true
pids=()

# A log without the figure (a run cut short, a missing file) gives "?", not an exit.
stat() { { grep -m1 "^stat::$1:" "$2" 2>/dev/null || true; } | awk '{print $2}'; }
last_ft() { { grep -o 'ft: [0-9]*' "$1" 2>/dev/null || true; } | tail -n1 | awk '{print $2}'; }
status=0
printf '%-14s %12s %8s %9s %7s %8s  %s\n' target executions exec/s features corpus crashes "slowest input"
for bin in "${targets[@]}"; do
    name=$(basename "$bin")
    dir=$out/$name
    log=$dir/fuzz.log
    execs=$(stat number_of_executed_units "$log"); execs=${execs:-?}
    rate=$(stat average_exec_per_sec "$log"); rate=${rate:-?}
    # Features as the merge counted them over the minimised corpus.
    ft=$(last_ft "$dir/merge.log")
    [ -n "$ft" ] || ft=$(last_ft "$log")
    files=$({ find "$dir/corpus" -type f 2>/dev/null || true; } | wc -l)
    crashes=$({ find "$dir/artefacts" -type f 2>/dev/null || true; } | wc -l)
    slowest=$(awk '/^Executed .* in [0-9]+ ms/ {if ($4 + 0 >= max) {max = $4; f = $2}}
                   END {if (f != "") printf "%d ms %s", max, f}' "$dir/times.log" 2>/dev/null || true)
    printf '%-14s %12s %8s %9s %7s %8s  %s\n' "$name" "$execs" "$rate" "${ft:-?}" "$files" \
        "$crashes" "${slowest:-?}"
    if [ "$crashes" -gt 0 ]; then
        status=1
        find "$dir/artefacts" -type f | sed 's/^/    /'
    fi
    if [ "${CAMPAIGN_SAVE:-0}" = 1 ]; then
        # libFuzzer names an input by its SHA-1: a named seed comes back under its hash.
        mkdir -p "tests/fuzz/corpus/$name"
        known=$(find "tests/fuzz/corpus/$name" -type f -exec sha1sum {} + | awk '{print $1}')
        for f in "$dir"/corpus/*; do
            grep -qx "$(basename "$f")" <<<"$known" || cp "$f" "tests/fuzz/corpus/$name/"
        done
    fi
done
[ -n "$secs" ] && echo "(${secs} s per target)" || echo "(${runs} executions per target)"
exit $status

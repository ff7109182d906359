#!/usr/bin/env bash
# The engine against an earlier release, side by side on this machine, in one run.
#
#   bench/engine/compare.sh [BUILD_DIR] [RUNS]
#
# Builds the release (commit $SYNTH_BENCH_BASE, default 6231110) from a temporary git
# worktree outside the source tree ($SYNTH_BENCH_DIR, default /tmp/synth_bench_<commit>;
# removed at the end unless SYNTH_BENCH_KEEP=1, which keeps it and its build for the next
# run), with this tree's song_bench.cpp added to it, then runs RUNS
# (default 5) rounds, each running the release and then this build (the order swapped
# every other round):
#   - song_bench (desk generation): the rack sounding, TB808, the idle rack, the filter with
#     notes and with rests, the rack in JACK's 64-frame passes;
#   - lv2_run_bench: each plug-in's run() in 64-frame periods, on each build's bundle;
#   - whole processes: synthrender rendering ten minutes of the rack (every voice sounding,
#     from state files) and of synthterm's rack as built (idle), CPU time per frame; the two
#     builds' WAV files must be the same bytes.
# Prints ns per frame (min / median / max over the rounds) for both and the ratio
# release / this build (min / median / max of the per-round ratios).
set -euo pipefail

SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$SOURCE/build/release}" && pwd)
RUNS=${2:-5}
BASE=${SYNTH_BENCH_BASE:-6231110}
WORK=${SYNTH_BENCH_DIR:-/tmp/synth_bench_$BASE}
PY=/usr/bin/python3

case "$WORK" in "$SOURCE"/*) echo "SYNTH_BENCH_DIR must be outside the source tree" >&2; exit 2 ;; esac

# --- the release ---
if [ ! -d "$WORK/src" ]; then
    mkdir -p "$WORK"
    git -C "$SOURCE" worktree add --detach "$WORK/src" "$BASE" >/dev/null
fi
cp "$SOURCE/bench/engine/song_bench.cpp" "$WORK/src/bench/engine/song_bench.cpp"
# A release from before the engine's folders had its headers directly under engine/.
[ -d "$WORK/src/engine/voices" ] || sed -i 's#"engine/[a-z]*/#"engine/#' "$WORK/src/bench/engine/song_bench.cpp"
if ! grep -q song_bench "$WORK/src/bench/engine/CMakeLists.txt"; then
    cat >>"$WORK/src/bench/engine/CMakeLists.txt" <<'EOF'
foreach(gen term desk)
  add_executable(song_bench_${gen} song_bench.cpp)
  target_link_libraries(song_bench_${gen} PRIVATE engine_${gen} audio_mix benchmark::benchmark)
endforeach()
EOF
fi
echo "building the release $BASE in $WORK/build ..." >&2
cmake -S "$WORK/src" -B "$WORK/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSYNTH_GUI=OFF >/dev/null
cmake --build "$WORK/build" -j "$(nproc)" --target song_bench_desk synthrender synthrack_lv2 synthrack_lv2_ttl_files >/dev/null
echo "building this tree in $BUILD ..." >&2
cmake --build "$BUILD" -j "$(nproc)" --target song_bench_desk synthrender synthrack_lv2 synthrack_lv2_ttl_files lv2_run_bench >/dev/null

OUT=$(mktemp -d)
cleanup() {
    rm -rf "$OUT"
    if [ "${SYNTH_BENCH_KEEP:-0}" != 1 ]; then
        git -C "$SOURCE" worktree remove --force "$WORK/src" 2>/dev/null || true
        rm -rf "$WORK"
    fi
}
trap cleanup EXIT

# States for the sounding rack: every voice powered, the drums hitting on every step.
NEW_RENDER=$BUILD/run/synthrender
OLD_RENDER=$WORK/build/run/synthrender
hits=()
for s in 0 1 2 3 4 5 6 7; do hits+=(--set "Hits[$s]=1"); done
for kind in OSC TB303 TB808; do
    extra=()
    [ "$kind" = TB808 ] && extra=("${hits[@]}")
    "$NEW_RENDER" --kind "$kind" --set Power=1 "${extra[@]}" --frames 1 --save "$OUT/$kind.sta" -o /dev/null
done
# synthterm's rack: TB303-0, TB303-1, TB808-2, TB808-3, OSC-4.
RACK_STATES=(--state "TB303-0=$OUT/TB303.sta" --state "TB303-1=$OUT/TB303.sta" --state "TB808-2=$OUT/TB808.sta"
      --state "TB808-3=$OUT/TB808.sta" --state "OSC-4=$OUT/OSC.sta")
FRAMES=26460000  # ten minutes

# One whole process: prints its CPU nanoseconds per frame; keeps its output as $3.wav.
process() {  # BINARY NAME ARGS...
    local bin=$1 name=$2
    shift 2
    "$PY" - "$bin" "$OUT/$name.wav" "$FRAMES" "$@" <<'EOF'
import os, resource, subprocess, sys
bin, out, frames, args = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
before = resource.getrusage(resource.RUSAGE_CHILDREN)
subprocess.run([bin, "--rack", "--frames", str(frames), "-o", out] + args, check=True)
after = resource.getrusage(resource.RUSAGE_CHILDREN)
cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
print(f"{cpu * 1e9 / frames:.4f}")
EOF
}

bench() {  # BINARY [ENV...]: name ns_per_frame lines
    "$@" --benchmark_min_time=0.3 --benchmark_format=json 2>/dev/null |
        "$PY" -c 'import json,sys
for b in json.load(sys.stdin)["benchmarks"]: print(b["name"], b["ns_per_frame"])'
}

round() {  # WHICH(old|new)
    if [ "$1" = old ]; then
        bench "$WORK/build/bench/engine/song_bench_desk" | sed 's/^/old /'
        SYNTH_LV2_BUNDLE=$WORK/build/lv2/synthrack.lv2 bench "$BUILD/bench/lv2/lv2_run_bench" | sed 's/^/old /'
        echo "old process/rack_sounding $(process "$OLD_RENDER" old_sounding "${RACK_STATES[@]}")"
        echo "old process/rack_idle $(process "$OLD_RENDER" old_idle)"
    else
        bench "$BUILD/bench/engine/song_bench_desk" | sed 's/^/new /'
        SYNTH_LV2_BUNDLE=$BUILD/lv2/synthrack.lv2 bench "$BUILD/bench/lv2/lv2_run_bench" | sed 's/^/new /'
        echo "new process/rack_sounding $(process "$NEW_RENDER" new_sounding "${RACK_STATES[@]}")"
        echo "new process/rack_idle $(process "$NEW_RENDER" new_idle)"
    fi
}

for r in $(seq 1 "$RUNS"); do
    echo "round $r of $RUNS ..." >&2
    if [ $((r % 2)) -eq 1 ]; then round old; round new; else round new; round old; fi | sed "s/^/$r /"
    for w in sounding idle; do
        cmp -s "$OUT/old_$w.wav" "$OUT/new_$w.wav" || { echo "the two builds' $w rack renders differ" >&2; exit 1; }
    done
done >"$OUT/figures"

"$PY" - "$OUT/figures" "$BASE" <<'EOF'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    r, which, name, v = line.split()
    rows.setdefault(name, {}).setdefault(which, {})[int(r)] = float(v)
def mmm(xs):
    return f"{min(xs):8.3f} {statistics.median(xs):8.3f} {max(xs):8.3f}"
print(f"ns per frame, min / median / max over the rounds; ratio = release {sys.argv[2]} / this build")
print(f"{'case':34} {'release':>26}   {'this build':>26}   {'ratio':>26}")
for name, d in rows.items():
    runs = sorted(set(d["old"]) & set(d["new"]))
    ratios = [d["old"][r] / d["new"][r] for r in runs]
    print(f"{name:34} {mmm(list(d['old'].values()))}   {mmm(list(d['new'].values()))}   {mmm(ratios)}")
print("whole-process renders: the release's and this build's WAV files are the same bytes")
EOF

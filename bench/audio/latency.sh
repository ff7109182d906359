#!/usr/bin/env bash
# Sound layer benchmark through a private PulseAudio server with a null sink:
#   1. latency from a field change (Power on) to its first sample at the sink, through
#      the sound-daemon output (5) and the ALSA output (6, ALSA's pulse plug-in);
#   2. device underruns over SECONDS (default 60) of the five instruments on each
#      output, with the other core kept busy.
# Usage: bench/audio/latency.sh [BUILD-DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build/release}
SECONDS_PER_RUN=${2:-60}
PROBE=$BUILD/bench/audio/latency_probe
[ -x "$PROBE" ] || { echo "build $PROBE first (cmake --build $BUILD --target latency_probe)"; exit 1; }

source tests/lib/pulse_server.sh
WORK=$(mktemp -d)
BUSY=""
cleanup() {
    [ -n "$BUSY" ] && kill "$BUSY" 2>/dev/null
    stop_pulse_server
    rm -rf "$WORK"
}
trap cleanup EXIT INT TERM
start_pulse_server "$WORK"

echo "== latency, Power on to its first sample read from the null sink's monitor"
for output in 5 6; do
    echo "-- output $output"
    "$PROBE" latency $output 20 | tail -1 || echo "failed"
done

echo "== underruns, five instruments, other core busy"
sh -c 'while :; do :; done' &
BUSY=$!
for output in 5 6; do
    "$PROBE" underruns $output "$SECONDS_PER_RUN" | tail -1 || echo "failed"
done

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

export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER
BUSY=""
cleanup() {
    [ -n "$BUSY" ] && kill "$BUSY" 2>/dev/null
    pulseaudio --kill 2>/dev/null || true
    rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT INT TERM

pulseaudio -n --daemonize=yes --exit-idle-time=-1 --log-target=file:"$XDG_RUNTIME_DIR/pa.log" \
    --load="module-null-sink sink_name=nullsink" --load="module-native-protocol-unix"
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done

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

#!/usr/bin/env bash
# End to end: known streams played through the sound layer's ALSA output (ALSA's
# default goes to the PulseAudio plug-in), its sound-daemon output and its OSS output
# (on the server's OSS emulation), into a private
# PulseAudio server's null sink; the sink's monitor is recorded and its level and
# frequency are checked period by period.
set -euo pipefail
BUILD=${SYNTH_BUILD:?}
PROBE=$BUILD/tests/audio/audio_probe
for tool in pulseaudio pactl parecord python3; do
    command -v $tool >/dev/null || { echo "missing $tool"; exit 1; }
done

source "$(dirname "$0")/../lib/pulse_server.sh"
WORK=$(mktemp -d)
RECORDER=""
# On any failure, early exits included, the server's log goes with the verdict.
cleanup() {
    local status=$?
    [ -n "$RECORDER" ] && kill "$RECORDER" 2>/dev/null && wait "$RECORDER" 2>/dev/null
    if [ $status != 0 ] && [ -f "$WORK/pa.log" ]; then
        echo "--- server log"; tail -20 "$WORK/pa.log"
    fi
    stop_pulse_server
    rm -rf "$WORK"
}
trap cleanup EXIT INT TERM
start_pulse_server "$WORK"

fail=0
# check NAME MEASURED EXPECTED TOLERANCE: |measured - expected| <= tolerance
check() {
    if awk -v m="$2" -v e="$3" -v t="$4" 'BEGIN { d = m - e; if (d < 0) d = -d; exit !(d <= t) }'; then
        echo "ok   $1: $2 (expected $3 +- $4)"
    else
        echo "FAIL $1: $2 (expected $3 +- $4)"; fail=1
    fi
}

# level_and_pitch FILE START [FRAMES] [raw]: "RMS FREQUENCY" of the left channel from START
# seconds after its first sound, judged period by period so that a block the recording lost on a
# busy machine, or a gap of silence, does not move the verdict.
level_and_pitch() { python3 "$(dirname "$0")/crossings.py" "$@"; }

# record NAME PROBE-ARGS...: plays through the probe while the monitor is recorded.
record() {
    local name=$1; shift
    local wav=$WORK/$name.wav
    # A long latency lets the server hold the monitor's data while a busy machine keeps the
    # recorder waiting, instead of dropping it.
    parecord --device=nullsink.monitor --latency-msec=250 --file-format=wav "$wav" &
    RECORDER=$!
    # Play once the recording is under way (an idle null sink starts late).
    for _ in $(seq 100); do [ "$(stat -c %s "$wav" 2>/dev/null || echo 0)" -gt 8192 ] && break; sleep 0.05; done
    env ${PROBE_PRELOAD:+LD_PRELOAD=$PROBE_PRELOAD} "$PROBE" "$@" > "$WORK/$name.log"
    sleep 1  # the recorder's last quarter second reaches the file
    # A recorder already gone lost its server: say so and go on to the server's log.
    kill "$RECORDER" 2>/dev/null || { echo "FAIL $name: the recorder had ended"; fail=1; }
    wait "$RECORDER" 2>/dev/null || true
    RECORDER=""
    grep -q "done underruns=" "$WORK/$name.log" || { echo "FAIL $name: probe did not finish"; cat "$WORK/$name.log"; fail=1; }
}

# A 440 Hz sine at half scale: RMS 0.5 / sqrt(2). OSS (4) has no device here; the
# server's OSS emulation gives it a /dev/dsp when its library is installed.
OSS_EMULATION=/usr/lib/x86_64-linux-gnu/pulseaudio/libpulsedsp.so
outputs="6 5"
[ -f "$OSS_EMULATION" ] && outputs="$outputs 4"
for output in $outputs; do
    PROBE_PRELOAD=""
    [ "$output" = 4 ] && PROBE_PRELOAD=$OSS_EMULATION
    record sine$output sine $output 1.5 440
    read -r rms freq < <(level_and_pitch "$WORK/sine$output.wav" 0.2)
    check "sine through output $output: level" "$rms" 0.3536 0.02
    check "sine through output $output: frequency" "$freq" 440 5
done

# The console OSC with Power on, against the same instrument rendered offline for as
# long as it played. Each of its 8 steps is its own note, and the OSC restarts its phase
# at every step: nearly every period of the recording must be one of the reference's, at
# the reference's level for that period, whichever notes a busy machine let through.
PROBE_PRELOAD=""
for output in 6 5; do
    record osc$output instrument $output 3.5 "$WORK/ref.raw"
    read -r matched level < <(python3 "$(dirname "$0")/crossings.py" compare "$WORK/osc$output.wav" "$WORK/ref.raw")
    check "OSC through output $output: periods of the reference" "$matched" 1 0.2
    check "OSC through output $output: level against the reference" "$level" 1 0.05
done

exit $fail

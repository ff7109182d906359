#!/usr/bin/env bash
# End to end: known streams played through the sound layer's ALSA output (ALSA's
# default goes to the PulseAudio plug-in), its sound-daemon output and its OSS output
# (on the server's OSS emulation), into a private
# PulseAudio server's null sink; the sink's monitor is recorded and sox checks the
# recording's frequency and level.
set -euo pipefail
BUILD=${SYNTH_BUILD:?}
PROBE=$BUILD/tests/audio/audio_probe
for tool in pulseaudio pactl parecord sox; do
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

# stat_of FILE [SOX-INPUT-OPTIONS] -- EFFECTS...: "RMS FREQUENCY" of the left channel.
stat_of() {
    local out
    out=$(sox "$@" stat 2>&1)
    echo "$(awk '/RMS +amp/ { print $3 }' <<<"$out") $(awk '/Rough +freq/ { print $3 }' <<<"$out")"
}

# median_stat WAV START LENGTH COUNT: the median RMS and frequency of COUNT windows of
# LENGTH seconds (or samples with an "s" suffix) after START seconds of signal. A
# dropout on a loaded machine spoils one window, not the verdict on the stream.
median_stat() {
    local wav=$1 start=$2 len=$3 count=$4 i rows=""
    local size=${len%s} unit=${len//[0-9.]/}
    for ((i = 0; i < count; i++)); do
        local offset
        offset=$(awk -v i=$i -v l="$size" 'BEGIN { print i * l }')$unit
        rows+="$(stat_of "$wav" -n remix 1 silence 1 0.01 1% trim "$start" trim "$offset" "$len")"$'\n'
    done
    echo "$(median 1 <<<"$rows") $(median 2 <<<"$rows")"
}

# median COLUMN: the median of a column of numbers on standard input.
median() { sort -g -k"$1,$1" | awk -v c="$1" 'NF { v[++n] = $c } END { print v[int((n + 1) / 2)] }'; }

# record NAME PROBE-ARGS...: plays through the probe while the monitor is recorded.
record() {
    local name=$1; shift
    local wav=$WORK/$name.wav
    parecord --device=nullsink.monitor --latency-msec=20 --file-format=wav "$wav" &
    RECORDER=$!
    # Play once the recording is under way (an idle null sink starts late).
    for _ in $(seq 100); do [ "$(stat -c %s "$wav" 2>/dev/null || echo 0)" -gt 8192 ] && break; sleep 0.05; done
    env ${PROBE_PRELOAD:+LD_PRELOAD=$PROBE_PRELOAD} "$PROBE" "$@" > "$WORK/$name.log"
    sleep 0.3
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
    read -r rms freq < <(median_stat "$WORK/sine$output.wav" 0.2 0.1 7)
    check "sine through output $output: level" "$rms" 0.3536 0.02
    check "sine through output $output: frequency" "$freq" 440 5
done

# The console OSC with Power on, against the same instrument rendered offline. One
# pattern is 8 steps of 4974 frames; the OSC restarts its phase at every step, so any
# window of one whole pattern has the same level and zero crossings.
PATTERN=39792s
PROBE_PRELOAD=""
for output in 6 5; do
    record osc$output instrument $output 3.5 "$WORK/ref.raw"
    read -r ref_rms ref_freq < <(stat_of -t raw -r 44100 -e signed -b 16 -c 2 "$WORK/ref.raw" -n remix 1 trim 0 $PATTERN)
    read -r rms freq < <(median_stat "$WORK/osc$output.wav" 0.3 $PATTERN 3)
    check "OSC through output $output: level" "$rms" "$ref_rms" "$(awk -v r="$ref_rms" 'BEGIN { print r * 0.05 }')"
    check "OSC through output $output: frequency" "$freq" "$ref_freq" "$(awk -v r="$ref_freq" 'BEGIN { print r * 0.05 + 2 }')"
done

exit $fail

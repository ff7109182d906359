#!/usr/bin/env bash
# Underruns of each output under load: the five instruments of the console rack play for
# LOAD_SECONDS (default 600) per cell while both cores are kept busy by spinning
# processes, with the mixing thread at real-time priority (the program as root may take
# SCHED_FIFO) and without (the program started without CAP_SYS_NICE and with no
# real-time limit, so its request is refused).
#   PulseAudio, ALSA  underruns the mixing thread counts (output 5, output 6 through
#                     ALSA's pulse plug-in), against a private PulseAudio server
#   JACK              xruns the private server reports (dummy driver, period
#                     LOAD_JACK_PERIOD, default 256 frames); the rack renders in the
#                     server's process thread, real-time when the server runs with -R
# Usage: bench/audio/underruns.sh [BUILD-DIR]   (needs latency_probe built there)
set -euo pipefail
source "$(dirname "$0")/../../tests/lib/jack_server.sh"  # first: the script runs again in a JACK of its own
cd "$(dirname "$0")/../.."
build=${1:-build/release}
secs=${LOAD_SECONDS:-600}
period=${LOAD_JACK_PERIOD:-256}
probe=$build/bench/audio/latency_probe
[ -x "$probe" ] || { echo "build $probe first (cmake --build $build --target latency_probe)"; exit 1; }

source tests/lib/pulse_server.sh
work=$(mktemp -d)
busy=()
cleanup() {
    local p
    for p in "${busy[@]}"; do kill "$p" 2>/dev/null || true; done
    stop_jack_server
    stop_pulse_server
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_pulse_server "$work/xdg"
for _ in $(seq "$(nproc)"); do
    sh -c 'while :; do :; done' &
    busy+=($!)
done

# The scheduling classes of the probe's threads, seen half way through: "FF" is SCHED_FIFO.
classes_of() {  # PID
    ps -L -o cls= -p "$1" 2>/dev/null | sort | uniq -c | awk '{printf "%s%sx%s", s, $1, $2; s = " "}'
}

# run_probe OUTPUT RT: prints "UNDERRUNS|CLASSES"
run_probe() {
    local output=$1 rt=$2 pid classes
    if [ "$rt" = yes ]; then
        "$probe" underruns "$output" "$secs" >"$work/probe.out" 2>&1 &
    else
        capsh --drop=cap_sys_nice -- -c "ulimit -r 0; exec '$probe' underruns $output $secs" \
            >"$work/probe.out" 2>&1 &
    fi
    pid=$!
    sleep "$((secs / 2))"
    classes=$(classes_of "$pid")
    wait "$pid" || true
    echo "$(sed -n 's/.* \([0-9]*\) underruns$/\1/p' "$work/probe.out" | tail -n1)|$classes"
}

jack_answers() {
    local _
    for _ in $(seq 100); do
        jack_lsp >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

printf '%-10s %-14s %10s  %s\n' output "mixing thread" underruns "thread classes seen"
for cell in "5 PulseAudio" "6 ALSA"; do
    set -- $cell
    for rt in yes no; do
        result=$(run_probe "$1" "$rt")
        printf '%-10s %-14s %10s  %s\n' "$2" "$([ $rt = yes ] && echo real-time || echo normal)" \
            "${result%%|*}" "${result#*|}"
    done
done

if command -v jackd >/dev/null; then
    for rt in yes no; do
        name=load$$$rt
        export JACK_DEFAULT_SERVER=$name
        flags=(-n "$name")
        [ "$rt" = yes ] && flags=(-R "${flags[@]}") || flags=(-r "${flags[@]}")
        jackd "${flags[@]}" -d dummy -r 44100 -p "$period" >"$work/jackd.log" 2>&1 &
        JACK_PID=$!
        jack_answers || { echo "JACK        the server did not start"; stop_jack_server; continue; }
        result=$(run_probe 8 yes)
        xruns=$(grep -ci xrun "$work/jackd.log" || true)
        printf '%-10s %-14s %10s  %s\n' JACK "$([ $rt = yes ] && echo real-time || echo normal)" \
            "$xruns" "server -p $period"
        stop_jack_server
    done
fi
echo "(${secs} s per cell, $(nproc) spinning processes)"

#!/usr/bin/env bash
# The rack's cost under JACK, on a private server (dummy driver, 44100 Hz):
#   1. DSP load at 128 and 1024 frames a period, without and with the whole rack playing
#   2. xruns over SECONDS (60) at 128 frames while another process keeps a core busy,
#      without and with the rack
# Usage: bench/jack/dsp_load.sh BUILD_DIR [SECONDS]
set -euo pipefail
BUILD=${1:?build directory}
SECONDS_XRUN=${2:-60}
LOAD=$BUILD/bench/jack/jack_load
source "$(dirname "$0")/../../tests/lib/jack_server.sh"
SOCK=bench$$
BUSY_PID=""
cleanup() {
    tmux -L "$SOCK" kill-server 2>/dev/null || true
    [ -n "$BUSY_PID" ] && kill "$BUSY_PID" 2>/dev/null
    stop_jack_server
}
trap cleanup EXIT INT TERM

rack_start() {
    tmux -L "$SOCK" new-session -d -s s -x 200 -y 60 "cd '$BUILD/run' && ./synthterm --output jack --jack-name rack"
    wait_for_port rack:OSC-4_R 15
}
rack_gone() { ! jack_lsp 2>/dev/null | grep -q '^rack:'; }
rack_stop() {  # until the rack has left the server, however long a loaded machine takes
    tmux -L "$SOCK" kill-server 2>/dev/null || true
    local end=$((SECONDS + $(patience 10)))
    until rack_gone || ((SECONDS >= end)); do sleep 0.05; done
}

# measure PERIOD SECONDS BUSY: one line per condition, without and with the rack.
measure() {
    local period=$1 seconds=$2 busy=$3
    start_jack_server "bench$$" 44100 "$period"
    if [ "$busy" = 1 ]; then
        sh -c 'while :; do :; done' &
        BUSY_PID=$!
    fi
    echo "period $period, busy core $busy, server alone: $("$LOAD" "$seconds")"
    rack_start
    echo "period $period, busy core $busy, with the rack: $("$LOAD" "$seconds" rack)"
    rack_stop
    [ -n "$BUSY_PID" ] && kill "$BUSY_PID" && wait "$BUSY_PID" 2>/dev/null || true
    BUSY_PID=""
    stop_jack_server
}

measure 1024 10 0
measure 128 10 0
measure 128 "$SECONDS_XRUN" 1

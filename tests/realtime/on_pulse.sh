#!/usr/bin/env bash
# on_pulse.sh PROGRAM FILTER: the device cases (FILTER, a gtest filter) of a test program
# against a private PulseAudio server (a null sink), which ALSA's "default" reaches too.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/pulse_server.sh"
dir=$(mktemp -d)
trap 'stop_pulse_server; rm -rf "$dir"' EXIT INT TERM
start_pulse_server "$dir/run"
PULSE_CENSUS=1 "$1" --gtest_filter="$2"

#!/usr/bin/env bash
# on_jack.sh PROGRAM FILTER: the JACK cases (FILTER, a gtest filter) of a test program
# against a private JACK server (dummy driver) started for them and stopped after.
set -euo pipefail
source "$(dirname "$0")/../lib/jack_server.sh"
trap stop_jack_server EXIT INT TERM
start_jack_server "rt$$"
"$1" --gtest_filter="$2"

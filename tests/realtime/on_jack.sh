#!/usr/bin/env bash
# on_jack.sh PROGRAM FILTER: the JACK cases (FILTER, a gtest filter) of a test program
# against a private JACK server (dummy driver) started for them and stopped after.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/jack_server.sh"
# Under ThreadSanitizer (ignored elsewhere): what libjack orders unseen (libjack.supp).
export TSAN_OPTIONS="${TSAN_OPTIONS:-} suppressions=$here/libjack.supp"
trap stop_jack_server EXIT INT TERM
start_jack_server "rt$$"
"$1" --gtest_filter="$2"

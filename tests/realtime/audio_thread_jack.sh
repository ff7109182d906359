#!/usr/bin/env bash
# The audio-thread watch on JACK's process thread: a private JACK server (dummy driver),
# then audio_thread_test's JACK case against it.
set -euo pipefail
BUILD=${SYNTH_BUILD:?}
source "$(dirname "$0")/../lib/jack_server.sh"
trap stop_jack_server EXIT INT TERM
start_jack_server "rthook$$"
"$BUILD/tests/realtime/audio_thread_test" --gtest_filter='AudioThread.Jack*'

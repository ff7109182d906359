#!/usr/bin/env bash
# Processor time of an idle synthdesk window (NoSound, five instruments playing) over
# 10 s, for the whole process and for its main (window) thread, then the pointer-event
# to frame latency. Needs a build: SYNTH_BUILD (default build/release).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
DESK_RUN=$(cd "${SYNTH_BUILD:-$root/build/release}/run" && pwd)
source "$root/tests/panels/desk_session.sh"
desk_start >/dev/null
pid=$(pgrep -n -x synthdesk)
ticks() { awk '{print $14 + $15}' "$1"; }  # utime + stime, in clock ticks
hz=$(getconf CLK_TCK)
sleep 2
p0=$(ticks /proc/$pid/stat); m0=$(ticks /proc/$pid/task/$pid/stat)
sleep 10
p1=$(ticks /proc/$pid/stat); m1=$(ticks /proc/$pid/task/$pid/stat)
echo "idle over 10 s: process $(( (p1 - p0) * 100 / (10 * hz) ))% of one core," \
     "main thread $(( (m1 - m0) * 100 / (10 * hz) ))% (ticks: $((p1 - p0)) / $((m1 - m0)) at $hz/s)"
xdotool mousemove 400 300 key Escape
cd "$DESK_RUN" && ./desk_frame_latency 400 | tail -n1

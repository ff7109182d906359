#!/usr/bin/env bash
# Processor time of a synthdesk window with no input (NoSound) over 10 s: first with the
# five instruments playing and their lights running (as the program starts), then with
# every instrument powered off; for the whole process and per thread kind (the window's
# main thread, the mixing thread, the software GL driver's threads). Then the
# pointer-event to frame latency. Needs a build: SYNTH_BUILD (default build/release).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
DESK_RUN=$(cd "${SYNTH_BUILD:-$root/build/release}/run" && pwd)
source "$root/tests/panels/desk_session.sh"
desk_start >/dev/null
pid=$(pgrep -n -x synthdesk)
hz=$(getconf CLK_TCK)

# utime + stime of each thread, summed by kind: main, mixer (the other threads named
# synthdesk) and the GL driver's threads (any other name).
thread_ticks() {
    for t in /proc/"$pid"/task/*; do
        local kind=gl
        if [ "${t##*/}" = "$pid" ]; then kind=main
        elif [ "$(cat "$t/comm")" = synthdesk ]; then kind=mixer; fi
        echo "$kind $(awk '{print $14 + $15}' "$t/stat")"
    done | awk '{a[$1] += $2} END {print a["main"] + 0, a["mixer"] + 0, a["gl"] + 0}'
}
measure() {  # LABEL
    local m0 x0 g0 m1 x1 g1
    read -r m0 x0 g0 < <(thread_ticks)
    sleep 10
    read -r m1 x1 g1 < <(thread_ticks)
    local all=$(( (m1 - m0) + (x1 - x0) + (g1 - g0) ))
    echo "$1 over 10 s: process $(( all * 100 / (10 * hz) ))% of one core" \
         "(ticks at $hz/s: main $((m1 - m0)), mixer $((x1 - x0)), GL threads $((g1 - g0)))"
}
xdotool mousemove 1000 740  # off the window
sleep 2
measure "five playing, lights running"
for band in 0 1 2 3 4; do xdotool mousemove 384 $((11 + 125 * band)) click 1; sleep 0.3; done
xdotool mousemove 1000 740
sleep 2
measure "all powered off"
xdotool mousemove 400 300 key Escape
cd "$DESK_RUN" && ./desk_frame_latency 400 | tail -n1

#!/usr/bin/env bash
# Two copies of synthterm with one state directory: the idle one never removes the busy
# one's recovery rack, and after the busy one is killed the next start offers its work.
# F3 over unsaved changes asks and keeps them; x with unsaved changes asks once; two
# declines leave two files.
set -uo pipefail
run=$SYNTH_BUILD/run/synthterm
work=$(mktemp -d)
sock=synthterm-recovery-$$
export XDG_STATE_HOME=$work/state
sd=$XDG_STATE_HOME/synthrack
idle() { tmux -L "$sock-idle" "$@"; }  # the second copy, on a server of its own
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null
    idle kill-server 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
source "$(dirname "$0")/../lib/tmux_session.sh"

start() { key "clear; $run --output nosound; echo EXIT=\$?" Enter; }
powered() { wait_for "[PWR [*] VOLUME[$1]]"; }
pid_in() { pgrep -P "$($1 display -p -t s '#{pane_pid}')" -x synthterm; }
# Polls until the file exists; prints how long that took, in ms.
wait_file() {
    local t0 deadline=$((SECONDS + $(patience 10)))
    t0=$(date +%s%N)
    while ((SECONDS < deadline)); do
        [ -f "$1" ] && { echo $((($(date +%s%N) - t0) / 1000000)); return 0; }
        sleep 0.02
    done
    fail "$1 never appeared"
    return 1
}

for t in tm idle; do
    $t new-session -d -s s -x 200 -y 50 "cd '$work' && exec bash --norc --noprofile"
    $t set-option -t s remain-on-exit on >/dev/null
done

echo "-- two copies: the idle one leaves the busy one's rack alone"
start; wait_for "Nbr channel 5" 15 || exit 1
idle send-keys -t s "$run --output nosound; echo EXIT=\$?" Enter
busy=$(pid_in tm)
key 0; powered 0.50
ms=$(wait_file "$sd/synthterm-$busy.rack") && echo "the change was on disk after $ms ms"
# The idle copy looks at the rack once a second: a few of its looks go by.
sleep 3
[ -f "$sd/synthterm-$busy.rack" ] || fail "the idle copy removed the busy copy's recovery rack"

echo "-- the busy copy is killed: the next start offers its work"
kill -9 "$busy"; wait_for "EXIT=137"
start; wait_for "Unsaved changes of an earlier run of synthterm are kept in" 15
wait_for "$sd/synthterm-$busy.rack"
key r; wait_for "The unsaved rack of the last run is restored."
powered 0.50

echo "-- F3 over unsaved changes asks, and keeps them"
key F3; wait_for "Press y to load another rack over them"
own="$sd/synthterm-$(pid_in tm).rack"
wait_for "The rack has unsaved changes, kept in $own"
[ -f "$own" ] || fail "the unsaved rack is not on disk during the question"
key n; powered 0.50
[ -f "$own" ] || fail "going back from the question lost the recovery rack"

echo "-- x with unsaved changes asks once; the second quits"
key x; wait_for "Unsaved changes are kept in $own - x again quits"
pid_in tm >/dev/null || fail "the first x quit"
key x; wait_for "EXIT=0"
[ -f "$own" ] || fail "the recovery rack is gone after the quit"

echo "-- an idle copy quits at once"
idle send-keys -t s x
deadline=$((SECONDS + $(patience 10)))
until idle capture-pane -p -t s | grep -qF "EXIT=0" || ((SECONDS > deadline)); do sleep 0.05; done
idle capture-pane -p -t s | grep -qF "EXIT=0" || fail "x in a copy with nothing unsaved did not quit at once"

echo "-- two declines leave two files"
for round in 1 2; do
    start; wait_for "Press r to restore them" 15
    key n; wait_for "The kept rack was moved to $sd/synthterm-declined-"
    key 0; powered 0.50
    key x; wait_for "x again quits"; key x; wait_for "EXIT=0"
    key clear Enter
done
[ "$(ls "$sd"/synthterm-declined-*.rack | wc -l)" = 2 ] || fail "declined racks: $(ls "$sd")"

[ $fails = 0 ] && echo "synthterm recovery end to end: all checks passed"
exit $((fails > 0))

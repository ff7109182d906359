#!/usr/bin/env bash
# A drum written past its eight keys in synthterm, as a person does it: the pattern made
# a whole bar long with Insert, a hit on step 1 given an accent by its shifted key, the
# keys' page turned with PageDown so the same keys write step 16, the noise mixed in; the status shows
# the sixteen steps, the velocity line and the noise, and undo takes the accent back.
set -uo pipefail
run=$SYNTH_BUILD/run/synthterm
work=$(mktemp -d)
sock=drum-steps-e2e-$$
export XDG_STATE_HOME=$work/state  # no recovery rack of another run is offered
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
source "$(dirname "$0")/../lib/tmux_session.sh"
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
drum_line() { screen | grep -F -- "-->TB808-2"; }
# The drum's steps after "16: " match the pattern ('*' a hit, '.' a hit on the step playing).
steps_are() { screen | grep -F -- "-->TB808-2 16: " | grep -qE -- "16: $1\$"; }

tm new-session -d -s s -x 200 -y 60 "cd '$work' && exec '$run' --output nosound"
wait_for "Nbr channel 5" 20 || exit 1
key Tab
wait_for "-->TB808-2  8: " || exit 1
# One key at a time where a key repeats: repeats sent at once look like a held key.
for n in 9 10 11 12 13 14 15 16; do
    key IC; wait_for "-->TB808-2 $(printf '%2d' $n): " || fail "Insert did not lengthen the pattern to $n"
done
wait_for "TB808-2: the pattern is 16 steps long" || fail "no length message"
key a; wait_until 10 steps_are '[*.].*' || fail "a did not hit step 1: $(drum_line)"
wait_gone "VELO:" || fail "a plain pattern showed a velocity line"
key A; wait_for "VELO: A" || fail "A did not accent step 1"
key A; wait_for "VELO: s" || fail "A again did not make step 1 soft"
key B; wait_for "VELO: A" || fail "undo did not take the soft step back"
key NPage; wait_for "Step keys on TB808-2: steps 9-16" || fail "PageDown did not turn the page"
wait_for "STEP KEYS PAGE 2" || fail "the page is not shown"
key i; wait_until 10 steps_are '[*.].{14}[*.]' || fail "i on page 2 did not hit step 16: $(drum_line)"
key d; wait_for "NOISE [0.05]" || fail "d did not mix the noise in"
key PPage; wait_for "Step keys on TB808-2: steps 1-8" || fail "PageUp did not come back to the first page"
key DC; wait_for "-->TB808-2 15: " || fail "Delete did not shorten the pattern"
quit_x
ended() { ! tm has-session -t s 2>/dev/null || [ "$(tm display -p -t s '#{pane_dead}' 2>/dev/null)" = 1 ]; }
wait_until 10 ended || fail "x did not end synthterm"

[ $fails = 0 ] && echo "drum_steps_e2e: all checks passed"
exit $((fails > 0))

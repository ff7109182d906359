#!/usr/bin/env bash
# Recorded knob moves in synthterm as a person makes them (tmux, NoSound): @ turns
# recording on (AUTOMATION REC on the tempo line), three presses of + take the selected
# drum's cut-off down while the song plays, @ turns recording off. From then on the lane
# plays the sweep on every pass with no key pressed: the cut-off is back at 1200 at the
# section's start and comes down again. ^ p clears the lane of the parameter last moved,
# ^ u undoes the clear (the sweep plays again), and F4 saves the rack with its AUTO section;
# then x quits at once (the cut-off the lane moves is not an unsaved change).
set -uo pipefail
run=$SYNTH_BUILD/run/synthterm
rackpy="$(dirname "$0")/../lib/rack_file.py"
sock=synthterm-automation-$$
source "$(dirname "$0")/../lib/console_session.sh"

# The cut-off of the selected instrument, from the line under its "-->" title.
cut() { screen | awk '/^-->/ { getline; if (match($0, /LVL \[ *[0-9]+\]/)) {
    v = substr($0, RSTART, RLENGTH); gsub(/[^0-9]/, "", v); print v; exit } }'; }
cut_is() { [ "$(cut)" = "$1" ]; }
cut_below() { local c; c=$(cut); [ -n "$c" ] && [ "$c" -lt "$1" ]; }
cut_not() { local c; c=$(cut); [ -n "$c" ] && [ "$c" != "$1" ]; }
# The lane plays: the section starts at 1200 and the sweep takes it down again.
sweep_plays() {
    wait_until 10 cut_is 1200 || { fail "$1: the cut-off never came back to 1200 (it shows $(cut))"; return; }
    wait_until 10 cut_below 1200 || fail "$1: the cut-off did not come down again (it shows $(cut))"
}

tm new-session -d -s s -x 250 -y 50 "cd '$work' && exec bash --norc --noprofile"
tm set-option -t s remain-on-exit on >/dev/null
key "clear; $run --output nosound; echo EXIT=\$?" Enter
wait_for "Nbr channel 5" 15 || exit 1
wait_for "-->TB808-3"
cut_is 1200 || fail "the drum's cut-off starts at $(cut), not 1200"

echo "-- a sweep recorded with the keys"
key @; wait_for "playing   AUTOMATION REC"
for n in 1 2 3; do
    was=$(cut)
    key +  # one press at a time: keys sent at once look like a held key
    wait_until 10 cut_not "$was" || fail "press $n did not move the cut-off"
done
key @; wait_gone "AUTOMATION REC"
wait_for "Automation recording off"

echo "-- played back on every pass"
sweep_plays "the first pass after recording"
sweep_plays "the next pass"

echo "-- cleared, then the clear undone"
key '^'; wait_for "Automation: s clears the section playing"
key p; wait_for "Automation cleared for Filter cut-off of TB808-3 in section 1 (1 lane)"
key '^'; wait_gone "Automation cleared for"
key u; wait_for "Automation: the last recorded pass or clear undone"
sweep_plays "after the undo"

echo "-- kept in the rack file"
key F4; wait_for "SAVE THE RACK ("; wait_for "Rack file name: "
key -l song.rack; key Enter
has_lanes() { python3 "$rackpy" sections "$work/song.rack" 2>/dev/null | grep -qw AUTO; }
wait_until 10 has_lanes || fail "song.rack has no AUTO section: $(python3 "$rackpy" sections "$work/song.rack" 2>&1)"
# Saved, nothing is unsaved though the lane keeps moving the cut-off: x quits at once.
key x
wait_for "EXIT=0" 10
[ $fails = 0 ] && echo "synthterm automation: all checks passed"
exit $((fails > 0))

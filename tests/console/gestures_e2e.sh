#!/usr/bin/env bash
# Accents, slides and ties on a bass line in synthterm, as a person writes them: on
# TB303-0, the entry step's accent and slide switched on by their keys, a note typed
# into it by tracker entry (which keeps them), the next step tied; the row of gestures
# shows each step's letters under the notes, undo takes a switch back, the generator
# writes accents at the rate its key chose, and a rack saved and loaded keeps them all.
set -uo pipefail
run=$SYNTH_BUILD/run/synthterm
work=$(mktemp -d)
sock=gestures-e2e-$$
export XDG_STATE_HOME=$work/state  # no recovery rack of another run is offered
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
source "$(dirname "$0")/../lib/tmux_session.sh"
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
gestures_of() { screen | grep -A4 -F -- "-->$1" | grep -F "GESTURES:"; }

tm new-session -d -s s -x 200 -y 60 "cd '$work' && exec '$run' --output nosound"
wait_for "Nbr channel 5" 20 || exit 1
wait_for "ACCENTS 0% SLIDES 0%" || fail "the generator's rates are not shown"
screen | grep -qF "GESTURES:" && fail "a row of gestures shows before any step has one"
for who in TB808-2 TB303-1 TB303-0; do key Tab; wait_for "-->$who" || exit 1; done
key W; wait_for "TRACKER [*] octave 2 ({}) step 1" || fail "W did not turn tracker entry on"
key -l "'"; wait_for "TB303-0 step 1: accent on" || fail "' did not accent step 1"
key -l "~"; wait_for "TB303-0 step 1: slide on" || fail "~ did not set step 1's slide"
wait_for "GESTURES: AS. ..." || fail "the row does not show step 1's accent and slide"
key q; wait_for "step 2:" || fail "tracker entry did not move on"
key -l "_"; wait_for "TB303-0 step 2: tie on" || fail "_ did not tie step 2"
wait_for "GESTURES: AS. ..T ..." || fail "the row does not show step 2's tie: $(gestures_of TB303-0)"
key B; wait_for "GESTURES: AS. ... ..." || fail "undo did not take the tie back"
key N; wait_for "GESTURES: AS. ..T ..." || fail "redo did not bring the tie back"
# The OSC's steps have them too; a drum has none: the key says so and changes nothing.
key Tab; wait_for "-->OSC-4" || exit 1
key -l "'"; wait_for "OSC-4 step 1: accent on" || fail "' did not accent the OSC's step 1"
key -l "'"; wait_for "OSC-4 step 1: accent off" || fail "' did not take the OSC's accent off"
key Tab; wait_for "-->TB808-3" || exit 1
key -l "'"; wait_for "TB808-3 has no accents, slides or ties" || fail "no word on a drum"
for who in TB808-2 TB303-1 TB303-0; do key Tab; wait_for "-->$who" || exit 1; done
# Saved in a rack and loaded over the steps cleared: the gestures come back.
key F4; wait_for "SAVE THE RACK (" && wait_for "Rack file name: " || fail "F4 did not ask for a name"
key -l gestures.rack; key Enter
wait_for "Rack saved as" || fail "the rack was not saved"
key X; wait_gone "GESTURES:" || fail "X did not clear the gestures"
key F3; wait_for "Press y to load another rack over them" && key y
wait_for "LOAD THE RACK (" && wait_for "Rack file name: " || fail "F3 did not ask for a name"
key -l gestures.rack; key Enter
wait_for "GESTURES: AS. ..T ..." || fail "the loaded rack lost the gestures: $(gestures_of TB303-0)"
# The generator: accents on a quarter of the steps, then a new line.
key W; wait_for "TRACKER [ ]" || fail "W did not turn tracker entry off"
key -l "#"; wait_for "ACCENTS 25% SLIDES 0%" || fail "# did not raise the accents' rate"
key M; wait_for "SEED 2" || fail "M did not generate"
gestures_of TB303-0 | grep -qF "A.." || fail "the generated line has no accent: $(gestures_of TB303-0)"
quit_x
[ $fails = 0 ] && echo "gestures_e2e: all checks passed"
exit $((fails > 0))

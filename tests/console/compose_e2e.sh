#!/usr/bin/env bash
# Writing a line by semitones in synthterm, as a person does it: the pattern cleared,
# note mode on, every step raised to the lowest note, four octaves up with the pattern
# tool, half the steps raised four semitones by their keys; the note names line shows
# the line, undo and redo take a step back and forth, and the recording of what is
# heard holds C3 and E3 at their equal-tempered pitches (130.81 Hz and 164.81 Hz).
set -uo pipefail
run=$SYNTH_BUILD/run/synthterm
work=$(mktemp -d)
sock=compose-e2e-$$
export XDG_STATE_HOME=$work/state  # no recovery rack of another run is offered
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
source "$(dirname "$0")/../audio/heard_line.sh"
source "$(dirname "$0")/../lib/tmux_session.sh"
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
notes_of() { screen | grep -A3 -F -- "-->$1" | grep -F "NOTES:"; }

tm new-session -d -s s -x 200 -y 60 "cd '$work' && exec '$run' --output nosound --record line.wav"
wait_for "Nbr channel 5" 20 || exit 1
wait_for "NOTE MODE [ ]  GENERATOR A minor DENSITY 50% SEED 1" || fail "no note mode line"
# One key at a time where a key repeats: repeats sent at once look like a held key.
for who in TB808-2 TB303-1 TB303-0; do key Tab; wait_for "-->$who" || exit 1; done
key X; wait_for "NOTES: --- ---" || fail "X did not clear the pattern"
key o; wait_for "NOTE MODE [*]" || fail "o did not turn note mode on"
key azertyuiqsdfghjk
for octave in C0 C1 C2 C3; do key ']'; wait_for "NOTES: $octave  $octave " || fail "] did not go to $octave"; done
for _ in 1 2 3 4; do key qsdfghjk; done
line="NOTES: C3  C3  C3  C3  C3  C3  C3  C3  E3  E3  E3  E3  E3  E3  E3  E3"
wait_for "$line" 30 || fail "the line was not entered by semitones"
# The pattern line still shows the note numbers of the frequencies.
screen | grep -F -- "-->TB303-0 16: " | grep -qF " 37  37 " || fail "the pattern line changed form: $(screen | grep -F -- '-->TB303-0')"
key B; wait_for "E3  E3  E3  E3  E3  E3  E3  D#3" || fail "undo did not take back the last key"
key N; wait_for "$line" || fail "redo did not bring the key back"
key o; wait_for "NOTE MODE [ ]" || fail "o did not turn note mode off"
key 0; wait_for "-->TB303-0 16: " && wait_for "[PWR [*]" || fail "power"
sleep 3
quit_x
# The pane is the program: its session ends with it (its recording then complete).
ended() { ! tm has-session -t s 2>/dev/null || [ "$(tm display -p -t s '#{pane_dead}' 2>/dev/null)" = 1 ]; }
wait_until 10 ended || fail "x did not end synthterm"
heard_c3_and_e3 "$work/line.wav"

[ $fails = 0 ] && echo "compose_e2e: all checks passed"
exit $((fails > 0))

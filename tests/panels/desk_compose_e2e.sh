#!/usr/bin/env bash
# Writing a line by semitones in synthdesk, as a person does it: every voice but the upper
# TB303 switched off, its pattern cleared with the pattern key under the pointer, each
# note knob turned one wheel notch up (to the lowest note), four octaves up with the
# pattern key, the second row four more notches; the recording of what is heard then
# holds C3 and E3 at their equal-tempered pitches (130.81 Hz and 164.81 Hz).
set -uo pipefail
work=$(mktemp -d)
DESK_RUN=$SYNTH_BUILD/run
DESK_ARGS="--output nosound --record $work/line.wav"
source "$SYNTH_SOURCE/tests/panels/desk_session.sh"
set +e  # the session helpers stop at the first error; this test counts its failures
trap 'desk_stop; rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
source "$(dirname "$0")/../audio/heard_line.sh"

desk_start || { fail "synthdesk did not start"; exit 1; }
wait_until 20 desk_drawn || fail "nothing drawn"
# The panels from the top: TB808, TB303 (125), OSC (250), TB303 (375), TB808 (500).
for top in 0 250 375 500; do xdotool mousemove 384 $((top + 11)) click 1; sleep 0.1; done
knob_x() { echo $((36 + 28 * ($1 % 8))); }
knob_y() { echo $((125 + ($1 < 8 ? 44 : 92))); }
xdotool mousemove "$(knob_x 0)" "$(knob_y 0)" type X
for step in $(seq 0 15); do xdotool mousemove "$(knob_x "$step")" "$(knob_y "$step")" click 4; done
xdotool type ']]]]'
for step in $(seq 8 15); do xdotool mousemove "$(knob_x "$step")" "$(knob_y "$step")" click --repeat 4 --delay 20 4; done
xdotool mousemove 700 600  # off the knobs
sleep 3
desk_escape_quits || fail "Escape did not quit"
sox "$work/line.wav" "$work/tail.wav" trim -2 || fail "no recording"
heard_c3_and_e3 "$work/tail.wav"

[ $fails = 0 ] && echo "desk_compose_e2e: all checks passed"
exit $((fails > 0))

#!/usr/bin/env bash
# Undoing sound edits in synthdesk under a private Xvfb: a drag of the top drum panel's
# volume knob and, once it is drawn, a click of its distortion switch, then O (the pointer over the panel)
# takes back the switch, a second O the whole drag at once, and P brings the drag back.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desk_session.sh"
DESK_RUN=${SYNTH_BUILD:?}/run
DESK_ARGS="--output nosound"
DESK_ENV="XDG_STATE_HOME=$DESK_TMP/state"
fail() { echo "FAIL: $*" >&2; exit 1; }

crop_sum() {  # checksum of a window region W H X Y
    desk_shot "$DESK_TMP/shot.png"
    convert "$DESK_TMP/shot.png" -crop "$1x$2+$3+$4" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
region_is() { [ "$(crop_sum "$1" "$2" "$3" "$4")" = "$5" ]; }
VOLUME="26 24 375 78"  # the top drum panel's volume knob, above where its readout shows
SWITCH="20 20 526 34"  # and its distortion switch

desk_start
wait_until 10 desk_drawn || fail "nothing drawn"
away() { xdotool mousemove 300 60; }  # no readout over the knob
away
knob=$(crop_sum $VOLUME)
switch=$(crop_sum $SWITCH)
xdotool mousemove 388 92 mousedown 1
for _ in 1 2 3 4 5 6; do xdotool mousemove_relative 0 6; done
xdotool mouseup 1
region_changes() { [ "$(crop_sum "$1" "$2" "$3" "$4")" != "$5" ]; }
away
wait_until 10 region_changes $VOLUME "$knob" || fail "the drag did not turn the knob"
dragged=$(crop_sum $VOLUME)
xdotool mousemove 536 44 click 1
wait_until 10 region_changes $SWITCH "$switch" || fail "the click did not turn the switch"
away
xdotool key O
wait_until 10 region_is $SWITCH "$switch" || fail "O did not undo the switch"
region_is $VOLUME "$dragged" || fail "the first O undid the drag too"
xdotool key O
wait_until 10 region_is $VOLUME "$knob" || fail "O did not undo the whole drag"
xdotool key P
wait_until 10 region_is $VOLUME "$dragged" || fail "P did not redo the drag"
desk_escape_quits || fail "Escape did not quit"
echo "desk_sound_undo_e2e: all checks passed"

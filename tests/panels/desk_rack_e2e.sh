#!/usr/bin/env bash
# synthdesk's rack files and recovery rack under a private Xvfb: F4 saves the rack
# through the name box, F3 loads it back and every panel shows it; a rack of the other
# program is refused in the box and changes nothing; after kill -9 the next start asks in
# the box and "r" restores; Escape with unsaved changes says where they are kept;
# --restore restores without asking; a quit after saving leaves nothing to restore.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desk_session.sh"
rackpy="python3 $here/../lib/rack_file.py"
cp -r "${SYNTH_BUILD:?}/run" "$DESK_TMP/run"
DESK_RUN=$DESK_TMP/run
DESK_ARGS="--output nosound"
DESK_ENV="XDG_STATE_HOME=$DESK_TMP/state"
sd=$DESK_TMP/state/synthrack
kept_rack() { ls "$sd"/synthdesk-[0-9]*.rack 2>/dev/null | head -n1; }  # this copy's, or the one left
has_kept_rack() { [ -n "$(kept_rack)" ]; }
none_kept() { [ -z "$(kept_rack)" ]; }
fail() { echo "FAIL: $*" >&2; grep -av 'INSTANCIE' "$DESK_LOG" | tail -40 >&2; exit 1; }

crop_sum() {  # checksum of a window region W H X Y
    desk_shot "$DESK_TMP/shot.png"
    convert "$DESK_TMP/shot.png" -crop "$1x$2+$3+$4" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
region_is() { [ "$(crop_sum "$1" "$2" "$3" "$4")" = "$5" ]; }
region_changes() { [ "$(crop_sum "$1" "$2" "$3" "$4")" != "$5" ]; }
SWITCH="20 20 526 34"  # the distortion switch of the top drum panel (instrument 0)
BOX="62 12 20 131"     # the name box's title line on the first bass panel
# Distort of instrument 0 (a TB808) in a synthdesk rack file.
distort_0() { $rackpy field "$1" 0 Distort; }
toggle_switch() { xdotool mousemove 536 44 click 1; }
rack_box() {  # F3|F4 NAME: types NAME into the rack box and confirms
    local closed
    closed=$(crop_sum $BOX)
    xdotool key "$1"
    wait_until 10 region_changes $BOX "$closed" || fail "no rack box on $1"
    xdotool type --delay 20 "$2"
    xdotool key Return
}
box_closes() { wait_until 10 region_is $BOX "$1" || fail "the rack box stayed open"; }

desk_start
wait_until 10 desk_drawn || fail "nothing drawn"
off=$(crop_sum $SWITCH) closed=$(crop_sum $BOX)

echo "-- F4 saves the rack, F3 loads it back"
toggle_switch
wait_until 10 region_changes $SWITCH "$off" || fail "the switch did not change"
on=$(crop_sum $SWITCH)
rack_box F4 song.rack
wait_until 10 test -s "$DESK_RUN/song.rack" || fail "song.rack not written"
box_closes "$closed"
[ "$($rackpy program "$DESK_RUN/song.rack")" = synthdesk ] || fail "song.rack does not say synthdesk"
[ "$($rackpy tempo "$DESK_RUN/song.rack")" = 133 ] || fail "song.rack's tempo is not 133"
[ "$(distort_0 "$DESK_RUN/song.rack")" = 1 ] || fail "song.rack does not hold the switch"
toggle_switch
wait_until 10 region_is $SWITCH "$off" || fail "the switch did not go off"
rack_box F3 song.rack
xdotool key Return  # the switch is not saved: the first Enter asks, the second loads
box_closes "$closed"
wait_until 10 region_is $SWITCH "$on" || fail "loading the rack did not bring the switch back"

echo "-- a rack of the other program is refused and changes nothing"
toggle_switch
wait_until 10 region_is $SWITCH "$off" || fail "the switch did not go off"
$rackpy spoil other "$DESK_RUN/song.rack" "$DESK_RUN/other.rack"
rack_box F3 other.rack
xdotool key Return  # over the unsaved switch
sleep 1
region_is $BOX "$closed" && fail "the box closed on a refused rack"
region_is $SWITCH "$off" || fail "a refused rack changed the switch"
xdotool key Escape
box_closes "$closed"

echo "-- kill -9: the next start asks in the box, r restores"
rack_box F4 off.rack
box_closes "$closed"
wait_until 10 none_kept || fail "a recovery rack outlived a rack save"
toggle_switch
wait_until 10 region_is $SWITCH "$on" || fail "the switch did not go on"
wait_until 10 has_kept_rack || fail "no recovery rack after a change"
pane=$(tmux -L "$DESK_SOCK" display -p -t desk '#{pane_pid}')
kill -9 "$(pgrep -P "$pane" -x synthdesk)"
wait_until 10 log_has "EXIT=137" || fail "synthdesk did not die"
desk_start
wait_until 10 log_has "Unsaved changes of an earlier run of synthdesk are kept in $sd/synthdesk-" || fail "no question"
wait_until 10 desk_drawn || fail "nothing drawn"
xdotool key r
wait_until 10 region_is $SWITCH "$on" || fail "r did not restore the switch"

echo "-- Escape with unsaved changes asks once, saying where they are kept; the second quits"
xdotool key Escape
wait_until 10 log_has "Unsaved changes are kept in $sd/synthdesk-.* - Escape or close again to quit" ||
    fail "Escape did not ask"
log_has "EXIT=" && fail "the first Escape quit"
xdotool key Escape
wait_until 10 log_has "EXIT=0" || fail "the second Escape did not quit"
[ -s "$(kept_rack)" ] || fail "the recovery rack is gone"

echo "-- --restore restores without asking; a quit after saving leaves nothing"
DESK_ARGS="--output nosound --restore"
desk_start
wait_until 10 log_has "The unsaved rack of the last run is restored." || fail "--restore said nothing"
wait_until 10 region_is $SWITCH "$on" || fail "--restore did not restore the switch"
rack_box F4 song2.rack
box_closes "$closed"
xdotool key Escape
wait_until 10 log_has "EXIT=0" || fail "Escape did not quit"
log_has "Unsaved changes are kept" && fail "a quit after saving speaks of unsaved changes"
[ -n "$(kept_rack)" ] && fail "a recovery rack is left after a quit after saving"
echo "synthdesk racks end to end: all checks passed"

#!/usr/bin/env bash
# synthdesk as a person uses it, under a private Xvfb: answer the audio menus on the
# terminal, click a switch, drag a knob and read its value back from state files saved
# through the window's name box, load a state back and see its switch picture return,
# replace a record only on a second Enter and never the picture archive,
# pick a pattern and watch the counter change, dump the layout with F2, quit with
# Escape; then a second run closed by a window-close request.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desk_session.sh"
# State files land in the working directory: run from a copy of the run directory.
cp -r "${SYNTH_BUILD:?}/run" "$DESK_TMP/run"
DESK_RUN=$DESK_TMP/run
fail() { echo "FAIL: $*" >&2; grep -av 'INSTANCIE' "$DESK_LOG" | tail -40 >&2; exit 1; }

crop_sum() {  # checksum of a window region W H X Y
    desk_shot "$DESK_TMP/shot.png"
    convert "$DESK_TMP/shot.png" -crop "$1x$2+$3+$4" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
region_changes() {  # W H X Y BEFORE: true once the region differs from BEFORE
    [ "$(crop_sum "$1" "$2" "$3" "$4")" != "$5" ]
}
region_is() {  # W H X Y CHECKSUM: true once the region shows CHECKSUM
    [ "$(crop_sum "$1" "$2" "$3" "$4")" = "$5" ]
}
click_at() { xdotool mousemove "$1" "$2" click 1; }
dump_lines() { wait_until 10 log_has "BEGIN OSC"; }

desk_start
# Bands: 303_1 (TB808, instrument 0) at y 0, 808_1 (TB303, instrument 1) at y 125.

# 1. The distortion switch of the top drum panel: picture off -> on.
before=$(crop_sum 20 20 526 34)
click_at 536 44
wait_until 10 log_has " L objet .*BUTTON_TOGGLE_DISTORT_INSTRUMENT_0" || fail "click not seen"
wait_until 10 region_changes 20 20 526 34 "$before" || fail "switch picture did not change"

# 2. The volume knob of the first bass panel, dragged down 7 pixels: read back from the
#    state files saved before and after with the panel's SAVE key and the name box.
BOX="62 12 20 131"  # the name box's title line on the first bass panel (W H X Y)
box_opens() {  # BEFORE-CHECKSUM
    wait_until 10 region_changes $BOX "$1" || fail "no name box"
}
save_state() {  # FILE
    local closed
    closed=$(crop_sum $BOX)
    click_at 344 229
    box_opens "$closed"
    xdotool type --delay 20 "$1"
    xdotool key Return
    wait_until 10 test -s "$DESK_RUN/$1" || fail "state file $1 not written"
    wait_until 10 region_is $BOX "$closed" || fail "name box stayed open"
}
save_state before.sta
xdotool mousemove 388 217 mousedown 1
sleep 0.3
xdotool mousemove 388 224
sleep 0.3
xdotool mouseup 1
sleep 0.3
save_state after.sta
python3 - "$DESK_RUN/before.sta" "$DESK_RUN/after.sta" <<'PY' || fail "volume not 7 steps up"
import struct, sys
a, b = (open(f, "rb").read() for f in sys.argv[1:])
f32 = lambda v: struct.unpack("<f", struct.pack("<f", v))[0]
want = f32(0.5)
for _ in range(7):
    want = f32(want + f32(0.01))
hits = [i for i in range(0, len(a) - 3)
        if struct.unpack_from("<f", a, i)[0] == 0.5 and struct.unpack_from("<f", b, i)[0] == want]
sys.exit(0 if hits and len(a) == len(b) else 1)
PY

[ "$(stat -c %s "$DESK_RUN/after.sta")" = 260348 ] || fail "TB303 record size"

# 3. LOAD through the name box: the filter switch toggled after saving shows the loaded
#    state again.
switch_before=$(crop_sum 20 20 374 159)
click_at 384 169
wait_until 10 region_changes 20 20 374 159 "$switch_before" || fail "filter switch did not change"
closed=$(crop_sum $BOX)
click_at 344 209
box_opens "$closed"
xdotool type --delay 20 "after.sta"
xdotool key Return
wait_until 10 region_is 20 20 374 159 "$switch_before" || fail "switch not shown as loaded"
wait_until 10 region_is $BOX "$closed" || fail "name box stayed open after the load"

# 3b. SAVE over a record asks first: the first Enter leaves the file and the box open,
#     the second replaces it. The picture archive is never replaced, however often Enter
#     is pressed: the box names what it is, and Escape closes it.
replace_in_box() {  # FILE ENTERS
    closed=$(crop_sum $BOX)
    click_at 344 229
    box_opens "$closed"
    xdotool type --delay 20 "$1"
    for _ in $(seq "$2"); do xdotool key Return; sleep 0.5; done
}
old=$(md5sum <"$DESK_RUN/after.sta")
replace_in_box after.sta 1
[ "$(md5sum <"$DESK_RUN/after.sta")" = "$old" ] || fail "the first Enter replaced a record"
region_is $BOX "$closed" && fail "the box closed without asking"
touch -d @0 "$DESK_RUN/after.sta"
xdotool key Return
wait_until 10 region_is $BOX "$closed" || fail "the second Enter did not save"
[ "$(stat -c %Y "$DESK_RUN/after.sta")" != 0 ] || fail "the second Enter did not replace the record"
archive=$(md5sum <"$DESK_RUN/OPENGL.TXP")
replace_in_box OPENGL.TXP 3
[ "$(md5sum <"$DESK_RUN/OPENGL.TXP")" = "$archive" ] || fail "the picture archive was replaced"
region_is $BOX "$closed" && fail "the box closed over the picture archive"
xdotool key Escape
wait_until 10 region_is $BOX "$closed" || fail "Escape did not close the box"

# 4. Pattern 2 of the first bass panel: the counter changes once the pattern plays.
before=$(crop_sum 62 22 734 150)
click_at 678 165
wait_until 15 region_changes 62 22 734 150 "$before" || fail "pattern counter did not change"

# 4b. The OSC panel's REC control starts and stops a recording (its lamp lit meanwhile),
#     MIDI writes the rack's lines; F10 does the same from the keyboard.
lamp_off=$(crop_sum 14 14 463 254)
click_at 474 261
wait_until 10 log_has "^Recording rec-" || fail "REC did not start a recording"
wait_until 10 region_changes 14 14 463 254 "$lamp_off" || fail "the REC lamp did not light"
sleep 1
click_at 474 261
wait_until 10 log_has "^Recorded rec-.*: [0-9.]* s" || fail "REC did not stop the recording"
wait_until 10 region_is 14 14 463 254 "$lamp_off" || fail "the REC lamp stayed lit"
rec=$(ls "$DESK_RUN"/rec-*.wav)
sox "$rec" -n stat 2>/dev/null || fail "the REC recording is not a WAV sox reads"
click_at 560 261
wait_until 10 log_has "^MIDI file rack-.*written" || fail "MIDI wrote no file"
/usr/bin/python3 -c 'import sys, mido; assert len(mido.MidiFile(sys.argv[1]).tracks) == 6' "$DESK_RUN"/rack-*.mid ||
    fail "the MIDI control's file is not read back"

# 5. F2 dumps every panel's layout.
xdotool mousemove 400 300 key F2
wait_until 10 log_has "BEGIN OSC" || fail "no layout dump"
[ "$(log_count '^BEGIN TB808')" -eq 2 ] && [ "$(log_count '^BEGIN TB303')" -eq 2 ] &&
    [ "$(log_count '^BEGIN OSC')" -eq 1 ] && [ "$(log_count '^END')" -ge 5 ] || fail "dump sections"
grep -aq '"BUTTON_TOGGLE_DISTORT_INSTRUMENT_0" "CHK_2_ON"' "$DESK_LOG" || fail "switch not on in dump"
grep -aq '"BUTTON_PATTERN_2_INSTRUMENT_1" "BUTTON_PATTERN_ON"' "$DESK_LOG" || fail "pattern 2 not lit"

# 6. Escape ends the program with status 0 (streams left to the process end); with
# changes unsaved the first Escape asks.
desk_escape
wait_until 10 log_has "^EXIT=" || fail "Escape did not quit"
[ "$(desk_exit_status)" = 0 ] || fail "exit status $(desk_exit_status)"
! log_has "Streams closed" || fail "Escape ran the closing sequence"

# 7. A window-close request ends the loop, closes the streams and exits 0.
desk_start
python3 "$here/close_window.py" "$DESK_WIN" || fail "close request not sent"
wait_until 10 log_has "^EXIT=" || fail "close request did not end the program"
log_has "Streams closed" || fail "streams not closed"
[ "$(desk_exit_status)" = 0 ] || fail "exit status $(desk_exit_status)"
echo "synthdesk end to end: ok"

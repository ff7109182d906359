#!/usr/bin/env bash
# A song written in synthdesk as a musician writes it, under a private Xvfb: patterns
# chosen with ' over the top drum panel (queued to the bar) and given other hits, three
# sections written in the song strip (#), each playing another pattern of that drum and
# every other instrument silent; the rack saved with F4, the program quit and started
# again, the rack loaded with F3, the song played and recorded with F9 through NoSound;
# the offline render of the rack file (synthrender --song) is the recording, sample for
# sample. More lanes (a knob move recorded into a section) go in after the sections are
# written, before the save.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desk_session.sh"
check="python3 $here/../lib/song_check.py"
cp -r "${SYNTH_BUILD:?}/run" "$DESK_TMP/run"
DESK_RUN=$DESK_TMP/run
DESK_ARGS="--output nosound"
fail() { echo "FAIL: $*" >&2; grep -av 'INSTANCIE' "$DESK_LOG" | tail -40 >&2; exit 1; }

crop_sum() {  # checksum of a window region W H X Y
    desk_shot "$DESK_TMP/shot.png"
    convert "$DESK_TMP/shot.png" -crop "$1x$2+$3+$4" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
region_changes() { [ "$(crop_sum "$1" "$2" "$3" "$4")" != "$5" ]; }
region_is() { [ "$(crop_sum "$1" "$2" "$3" "$4")" = "$5" ]; }
PATTERNS="70 40 650 30"  # the top drum panel's pattern keys 1-8
PLAY_STATE="40 10 270 252"  # the play state beside PLAY on the OSC panel
TOP=(40 95)              # the top drum panel's pitch knob: keys act on the panel under it
# The strip's last printing of section N's row, blanks squeezed: "--> 2 1 --- [2] - - - -".
row() { grep -a "^Song: \(-->\|   \)[ >L] *$1 " "$DESK_LOG" | tail -n1 | cut -c7- | tr -s ' ' | sed 's/ $//'; }
row_is() { [ "$(row "$1")" = "$2" ]; }
# strip KEY N EXPECTED: the key (an xdotool key name), then section N's row as expected.
strip() {
    xdotool key "$1"
    wait_until 10 row_is "$2" "$3" || fail "after $1, section $2 reads '$(row "$2")', not '$3'"
}
next_pattern() {  # ' over the top drum panel: the next pattern lights at the bar line
    local before
    before=$(crop_sum $PATTERNS)
    xdotool mousemove "${TOP[@]}" key apostrophe
    wait_until 10 region_changes $PATTERNS "$before" || fail "' did not move to the next pattern"
}
step_key() { xdotool mousemove "$1" 50 click 1; }  # a step key of the top drum panel
BOX="62 12 20 131"  # the name box's title line on the first bass panel
name_box() {  # F3|F4 NAME: the rack's name box, NAME typed and confirmed
    local closed
    closed=$(crop_sum $BOX)
    xdotool key "$1"
    wait_until 10 region_changes $BOX "$closed" || fail "no rack box on $1"
    xdotool type --delay 20 "$2"
    xdotool key Return
    wait_until 10 region_is $BOX "$closed" || fail "the rack box stayed open after $1"
}

desk_start
wait_until 10 desk_drawn || fail "nothing drawn"

echo "-- patterns chosen and changed on the top drum"
step_key 40
next_pattern; step_key 112
next_pattern; step_key 184

echo "-- three sections in the strip"
xdotool mousemove "${TOP[@]}" key backslash
wait_until 10 log_has "^Song:    SECTION" || fail "\\ did not open the strip"
strip s 1 "-->> 1 [1] --- 1 1 1 1 1"
wait_until 10 log_has "^Song: SONG .* song mode" || fail "s did not switch to song mode"
strip l 1 "-->> 1 1 [---] 1 1 1 1 1"
strip l 1 "-->> 1 1 --- [1] 1 1 1 1"
strip l 1 "-->> 1 1 --- 1 [1] 1 1 1"
strip 0 1 "-->> 1 1 --- 1 [-] 1 1 1"
strip l 1 "-->> 1 1 --- 1 - [1] 1 1"
strip 0 1 "-->> 1 1 --- 1 - [-] 1 1"
strip l 1 "-->> 1 1 --- 1 - - [1] 1"
strip 0 1 "-->> 1 1 --- 1 - - [-] 1"
strip l 1 "-->> 1 1 --- 1 - - - [1]"
strip 0 1 "-->> 1 1 --- 1 - - - [-]"
strip h 1 "-->> 1 1 --- 1 - - [-] -"
strip h 1 "-->> 1 1 --- 1 - [-] - -"
strip h 1 "-->> 1 1 --- 1 [-] - - -"
strip h 1 "-->> 1 1 --- [1] - - - -"
strip i 2 "--> 2 4 --- [-] - - - -"
strip plus 2 "--> 2 4 --- [1] - - - -"
strip plus 2 "--> 2 4 --- [2] - - - -"
strip h 2 "--> 2 4 [---] 2 - - - -"
strip h 2 "--> 2 [4] --- 2 - - - -"
for bars in 3 2 1; do strip minus 2 "--> 2 [$bars] --- 2 - - - -"; done
strip c 3 "--> 3 [1] --- 2 - - - -"
strip l 3 "--> 3 1 [---] 2 - - - -"
strip l 3 "--> 3 1 --- [2] - - - -"
strip plus 3 "--> 3 1 --- [3] - - - -"
xdotool key Escape

echo "-- saved, quit, started again, loaded"
name_box F4 song.rack
wait_until 10 test -s "$DESK_RUN/song.rack" || fail "song.rack not written"
desk_escape_quits || fail "Escape did not quit after the save"
desk_start
wait_until 10 desk_drawn || fail "nothing drawn after the start again"
name_box F3 song.rack
xdotool mousemove "${TOP[@]}" key backslash
wait_until 10 log_has "^Song:    SECTION" || fail "\\ did not open the strip after the load"
want=("" "1 1 --- 1 - - - -" "2 1 --- 2 - - - -" "3 1 --- 3 - - - -")
for n in 1 2 3; do
    row "$n" | tr -d '[]' | grep -qF "${want[$n]}" || fail "the loaded song's section $n reads '$(row "$n")'"
done
wait_until 10 log_has "^Song: SONG section 1/3 .* song mode" || fail "the loaded song is not in song mode"
xdotool key Escape

echo "-- played from bar 1 and recorded; the render of the rack file is the recording"
# A rack file keeps each instrument's running filter (its state records hold it), and a
# play from bar 1 goes on from the filter as the stop left it: the take is saved stopped,
# so that its render starts from the filter the recording starts from.
playing=$(crop_sum $PLAY_STATE)
xdotool key p
wait_until 10 region_changes $PLAY_STATE "$playing" || fail "p did not stop the rack"
name_box F4 take.rack
wait_until 10 test -s "$DESK_RUN/take.rack" || fail "take.rack not written"
xdotool key F9 p
wait_until 10 log_has "^Recording rec-" || fail "F9 did not start a recording"
rec=$(ls "$DESK_RUN"/rec-*.wav)
# Three bars of 16 steps of 4974 frames at 133 BPM, after at most a few seconds of silence.
frames() { python3 "$here/../record/wav_tool.py" frames "$rec" 2>/dev/null || echo 0; }
enough() { [ "$(frames)" -ge $((3 * 16 * 4974 + 3 * 44100)) ]; }
wait_until 30 enough || fail "the recording did not grow"
xdotool key F9
wait_until 10 log_has "^Recorded rec-" || fail "F9 did not stop the recording"
desk_escape_quits || fail "Escape did not quit"
"$DESK_RUN/synthrender" --song "$DESK_RUN/take.rack" --master -8 -o "$DESK_TMP/render.wav" || fail "synthrender --song"
$check same "$rec" "$DESK_TMP/render.wav" || fail "the live recording is not the render"
echo "synthdesk song end to end: all checks passed"

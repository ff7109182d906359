#!/usr/bin/env bash
# Recording from a keyboard, at the frames the server gives: a TB303 armed by CC 89, its
# steps all at 110 Hz, under MIDI clock at 120 BPM (a step every 5512.5 frames from Start).
#   While it plays: notes just after, well after, just past the middle of (the clock's
#   step, not the longer NoteDur kept under clock) and just before step boundaries, the
#   last one late in the pattern's last step; two patterns later each plays at the step
#   it was rounded to, and the steps beside them keep 110 Hz.
#   Stopped: step entry of C4, D4, a rest (sustain pedal), E4; after a new Start the
#   pattern's first four steps play them.
TEST_NAME=jack_record_notes
source "$(dirname "$0")/rack_session.sh"
start_jack_server "recnotes$$"
start_rack

start=22050
boundary() { awk -v s=$start -v k="$1" 'BEGIN { printf "%d", s + k * 5512.5 + 0.5 }'; }
on() { printf '90%02X64' "$1"; }
off() { printf '80%02X00' "$1"; }
note_at() {  # FRAME NOTE: a Note On there, its Note Off 1000 frames later
    echo "--send $1:$(on "$2") --send $(($1 + 1000)):$(off "$2")"
}

sends=(--send "0:$(cc 1 80 127)" --send "0:$(cc 1 89 127)")
for step in $(seq 102 117); do sends+=(--send "0:$(cc 1 "$step" 45)"); done
stop=$(($(boundary 48) - 1000))
restart=352800
# shellcheck disable=SC2046
peer 10 --record TB303-0_L "${sends[@]}" --send $start:FA --clock 120:$start:$stop \
    $(note_at $(($(boundary 2) + 300)) 57) \
    $(note_at $(($(boundary 5) - 400)) 69) \
    $(note_at $(($(boundary 9) + 2000)) 64) \
    $(note_at $(($(boundary 12) + 2790)) 62) \
    $(note_at $(($(boundary 16) - 200)) 76) \
    --send $stop:FC \
    $(note_at 300000 60) $(note_at 310000 62) \
    --send "320000:$(cc 1 64 127)" --send "325000:$(cc 1 64 0)" \
    $(note_at 330000 64) \
    --send $restart:FA --clock 120:$restart:440000

rec=$WORK/TB303-0_L.f32
pitch_of_step() {  # FIRST-BOUNDARY STEP: the pitch within that step
    local from
    from=$(awk -v s="$1" -v k="$2" 'BEGIN { printf "%d", s + k * 5512.5 + 0.5 }')
    $ANALYSE freq "$rec" $((from + 300)) $((from + 5200))
}
# The third pattern: steps 32 .. 47 from Start.
third=$(boundary 32)
check "note just after step 3 begins, on step 3" "$(pitch_of_step "$third" 2)" 220 1
check "note just before step 6 begins, on step 6" "$(pitch_of_step "$third" 5)" 440 1.5
check "note early in step 10, on step 10" "$(pitch_of_step "$third" 9)" 329.63 1.5
check "note just past the middle of step 13, on step 14" "$(pitch_of_step "$third" 13)" 293.66 1
check "note late in the last step, on step 1" "$(pitch_of_step "$third" 0)" 659.26 2
for step in 1 3 4 6 7 8 10 12 15; do
    check "step $((step + 1)) as it was" "$(pitch_of_step "$third" $step)" 110 1
done
check "step entry: C4 on step 1" "$(pitch_of_step $restart 0)" 261.63 1
check "step entry: D4 on step 2" "$(pitch_of_step $restart 1)" 293.66 1
check "step entry: the pedal's rest on step 3" "$(pitch_of_step $restart 2)" 0 0
check "step entry: E4 on step 4" "$(pitch_of_step $restart 3)" 329.63 1.5
check "step entry: step 5 as it was" "$(pitch_of_step $restart 4)" 110 1
wait_screen "REC armed" 5
quit_rack
finish

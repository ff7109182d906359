#!/usr/bin/env bash
# synthdesk on JACK under Xvfb, recording from a keyboard by step entry: a click on the
# ARM switch of the first bass panel (TB303-1, channel 2) arms it; with the rack stopped
# (MIDI Stop) the notes A3, A4, a rest (sustain pedal) and E4 fill its first four steps,
# which play after Start under MIDI clock at 120 BPM (a step every 5512.5 frames), while
# step 5 keeps the 110 Hz every step was given.
source "$(dirname "$0")/desk_jack_session.sh"

start_jack_server "deskrec$$"
desk_start || { fail "synthdesk did not open its window"; exit 1; }
wait_for_port "$RACK:TB808-4_R" 15 || fail "no ports"

# The first bass panel's band begins at y 125; its ARM switch is at 700, 11 in the panel.
xdotool mousemove 700 136 click 1
wait_until 10 log_has " L objet .*BUTTON_ARM" || fail "click on ARM not seen"

note_at() { echo "--send $1:$(printf '91%02X64' "$2") --send $(($1 + 1000)):$(printf '81%02X00' "$2")"; }
sends=(--send 0:FC)
for step in $(seq 102 117); do sends+=(--send "0:$(printf 'B1%02X2D' "$step")"); done
start=88200
# shellcheck disable=SC2046
"$PEER" "$RACK" 4 "$WORK" --record TB303-1_L "${sends[@]}" \
    $(note_at 22050 57) $(note_at 33075 69) \
    --send 44100:B1407F --send 46000:B14000 \
    $(note_at 55125 64) \
    --send $start:FA --clock 120:$start:176400 >"$WORK/peer.log" 2>&1 || fail "peer: $(cat "$WORK/peer.log")"

rec=$WORK/TB303-1_L.f32
pitch_of_step() {  # STEP: the pitch in the first half of that step after Start
    local from
    from=$(awk -v s=$start -v k="$1" 'BEGIN { printf "%d", s + k * 5512.5 + 0.5 }')
    $ANALYSE freq "$rec" $((from + 200)) $((from + 2500))
}
check "step 1: A3" "$(pitch_of_step 0)" 220 1
check "step 2: A4" "$(pitch_of_step 1)" 440 1.5
check "step 3: the pedal's rest" "$(pitch_of_step 2)" 0 0
check "step 4: E4" "$(pitch_of_step 3)" 329.63 1.5
check "step 5 as it was" "$(pitch_of_step 4)" 110 1

desk_escape_quits || fail "Escape did not quit synthdesk"
[ "$fails" = 0 ] && echo "jack_desk_record: all checks passed"
exit $((fails > 0))

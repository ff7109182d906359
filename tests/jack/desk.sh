#!/usr/bin/env bash
# synthdesk on JACK under Xvfb: its ports named after its own instruments, and Program
# Change heard as the pattern's notes; a CC's change drawn on the panel at once; p and the
# PLAY switch stopping and playing. A Song Position of 0 puts the rack's bar lines on the
# peer's frame 0 (a bar is 16 steps, 79584 frames at 133 BPM). Pattern 5 of the bass
# TB303-1 (channel 2), asked for 10 frames after the bar line and so taking that bar, is
# set to A (440 Hz) by CC while it plays; Program Change 0 mid-bar brings back pattern 0
# (other notes) at the next bar line, Program Change 5 sent 100 frames after the bar line
# after that brings back the 440 Hz line in that bar.
source "$(dirname "$0")/desk_jack_session.sh"

start_jack_server "deskjack$$"
desk_start || { fail "synthdesk did not open its window"; exit 1; }
wait_for_port "$RACK:TB808-4_R" 15 || fail "no ports"
for port in master_L midi_in midi_out TB808-0_L TB303-1_L OSC-2_L TB303-3_L TB808-4_R; do
    jack_lsp | grep -qxF "$RACK:$port" || fail "no port $RACK:$port"
done

bar=79584
sends=(--send 0:F20000 --send 10:C105)
for step in $(seq 102 117); do sends+=(--send "11025:$(printf 'B1%02X45' "$step")"); done
sends+=(--send 40000:C100 --send $((2 * bar + 100)):C105)
"$PEER" "$RACK" 4.6 "$WORK" --record TB303-1_L "${sends[@]}" >"$WORK/peer.log" 2>&1 || fail "peer: $(cat "$WORK/peer.log")"
rec=$WORK/TB303-1_L.f32
freq_a=$($ANALYSE freq "$rec" 22050 75000)
freq_0=$($ANALYSE freq "$rec" $((bar + 5000)) $((2 * bar - 5000)))
freq_b=$($ANALYSE freq "$rec" $((2 * bar + 5000)) $((2 * bar + 40000)))
echo "pattern 5: $freq_a Hz, pattern 0: $freq_0 Hz, pattern 5 again: $freq_b Hz"
awk -v f="$freq_a" 'BEGIN { exit !(f > 439 && f < 441) }' || fail "pattern 5 not at 440 Hz: $freq_a"
awk -v f="$freq_0" 'BEGIN { exit !(f < 400) }' || fail "Program Change 0 still plays 440 Hz: $freq_0"
awk -v f="$freq_b" 'BEGIN { exit !(f > 439 && f < 441) }' || fail "Program Change 5 not heard: $freq_b"

echo "-- changes by MIDI drawn at once; p and the PLAY switch"
crop_sum() { import -window root -crop "$1x$2+$3+$4" -depth 8 rgb:- | md5sum | cut -d' ' -f1; }
region_changes() { [ "$(crop_sum "$1" "$2" "$3" "$4")" != "$5" ]; }
region_is() { [ "$(crop_sum "$1" "$2" "$3" "$4")" = "$5" ]; }
POWER="14 14 377 4"    # the top drum panel's (TB808-0, channel 1) POWER lamp
VOLUME="30 30 373 77"  # its volume knob
PLAY="14 14 229 254"   # the OSC panel's PLAY lamp
power_on=$(crop_sum $POWER)
volume=$(crop_sum $VOLUME)
playing=$(crop_sum $PLAY)
# CC 80 = 0 switches the drum off, CC 7 = 0 turns its volume knob down.
"$PEER" "$RACK" 0.5 "$WORK" --send 0:B05000 --send 0:B00700 >"$WORK/peer.log" 2>&1 || fail "peer: $(cat "$WORK/peer.log")"
wait_until 10 region_changes $POWER "$power_on" || fail "the POWER lamp stayed lit after CC 80 = 0"
wait_until 10 region_changes $VOLUME "$volume" || fail "the volume knob's pointer did not move after CC 7 = 0"
xdotool mousemove 400 300 key p
wait_until 10 region_changes $PLAY "$playing" || fail "the PLAY lamp stayed lit after p"
xdotool mousemove 236 261 click 1
wait_until 10 region_is $PLAY "$playing" || fail "the PLAY switch did not play again"

desk_escape_quits || fail "Escape did not quit synthdesk"
[ "$fails" = 0 ] && echo "jack_desk: all checks passed"
exit $((fails > 0))

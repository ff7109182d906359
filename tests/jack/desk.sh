#!/usr/bin/env bash
# synthdesk on JACK under Xvfb: its ports named after its own instruments, and Program
# Change heard as the pattern's notes. Pattern 5 of the bass TB303-1 (channel 2) is set to
# A (440 Hz) by CC while it plays; Program Change 0 brings back pattern 0 (other notes),
# Program Change 5 brings back the 440 Hz line.
source "$(dirname "$0")/desk_jack_session.sh"

start_jack_server "deskjack$$"
desk_start || { fail "synthdesk did not open its window"; exit 1; }
wait_for_port "$RACK:TB808-4_R" 15 || fail "no ports"
for port in master_L midi_in midi_out TB808-0_L TB303-1_L OSC-2_L TB303-3_L TB808-4_R; do
    jack_lsp | grep -qxF "$RACK:$port" || fail "no port $RACK:$port"
done

sends=(--send 0:C105)
for step in $(seq 102 117); do sends+=(--send "11025:$(printf 'B1%02X45' "$step")"); done
sends+=(--send 66150:C100 --send 110250:C105)
"$PEER" "$RACK" 3.6 "$WORK" --record TB303-1_L "${sends[@]}" >"$WORK/peer.log" 2>&1 || fail "peer: $(cat "$WORK/peer.log")"
rec=$WORK/TB303-1_L.f32
freq_a=$($ANALYSE freq "$rec" 22050 66150)
freq_0=$($ANALYSE freq "$rec" 77175 110250)
freq_b=$($ANALYSE freq "$rec" 121275 158760)
echo "pattern 5: $freq_a Hz, pattern 0: $freq_0 Hz, pattern 5 again: $freq_b Hz"
awk -v f="$freq_a" 'BEGIN { exit !(f > 439 && f < 441) }' || fail "pattern 5 not at 440 Hz: $freq_a"
awk -v f="$freq_0" 'BEGIN { exit !(f < 400) }' || fail "Program Change 0 still plays 440 Hz: $freq_0"
awk -v f="$freq_b" 'BEGIN { exit !(f > 439 && f < 441) }' || fail "Program Change 5 not heard: $freq_b"

desk_escape_quits || fail "Escape did not quit synthdesk"
[ "$fails" = 0 ] && echo "jack_desk: all checks passed"
exit $((fails > 0))

#!/usr/bin/env bash
# synthdesk's master level on JACK under Xvfb: the default rack (five powered
# instruments) does not clip at the start level; "}" up to +6 dB makes it clip and the
# drum panels' title bars show the level and the CLIP lamp; "{" down to -40 dB puts the
# lamp out a second after the last clip. Prints the peak and the clipped samples.
source "$(dirname "$0")/desk_jack_session.sh"

crop_sum() { import -window root -crop "$1x$2+$3+$4" -depth 8 rgb:- | md5sum | cut -d' ' -f1; }
region_changes() { [ "$(crop_sum "$1" "$2" "$3" "$4")" != "$5" ]; }
region_is() { [ "$(crop_sum "$1" "$2" "$3" "$4")" = "$5" ]; }
LEVEL="80 8 560 0"  # the top drum panel's readout: MASTER -8 dB
LAMP="80 8 560 9"   # and under it, CLIP
keys() { for _ in $(seq "$2"); do xdotool key "$1"; done; }

start_jack_server "desklevel$$"
desk_start || { fail "synthdesk did not open its window"; exit 1; }
wait_for_port "$RACK:TB808-4_R" 15 || fail "no ports"
xdotool mousemove 400 300
"$PEER" "$RACK" 2 "$WORK" --record master_L >"$WORK/peer.log" 2>&1 || fail "peer: $(cat "$WORK/peer.log")"
read -r peak clipped total <<<"$($ANALYSE clip "$WORK/master_L.f32" 0 88200)"
echo "start level: peak $peak dBFS, $clipped of $total samples clipped"
[ "$clipped" = 0 ] || fail "the default rack clips at the start level"
level=$(crop_sum $LEVEL)
dark=$(crop_sum $LAMP)

keys braceright 14
wait_until 10 region_changes $LEVEL "$level" || fail "the readout did not follow the level"
wait_until 10 region_changes $LAMP "$dark" || fail "the CLIP lamp did not light at +6 dB"
"$PEER" "$RACK" 1 "$WORK" --record master_L >"$WORK/peer.log" 2>&1 || fail "peer: $(cat "$WORK/peer.log")"
read -r peak clipped total <<<"$($ANALYSE clip "$WORK/master_L.f32" 0 44100)"
echo "at +6 dB: peak $peak dBFS, $clipped of $total samples clipped"
[ "$clipped" -gt 0 ] || fail "no clip at +6 dB"
keys braceleft 46
wait_until 10 region_is $LAMP "$dark" || fail "the CLIP lamp stays lit at -40 dB"

desk_escape_quits || fail "Escape did not quit synthdesk"
[ "$fails" = 0 ] && echo "jack_desk_level: all checks passed"
exit $((fails > 0))

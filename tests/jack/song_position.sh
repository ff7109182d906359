#!/usr/bin/env bash
# A MIDI Song Position Pointer puts the song on its bar, from the recording's frames. The
# rack (restored from a prepared rack file) is a song of two sections: bars 1-16 silent,
# bars 17-20 every instrument on its pattern, TB808-3 a hit on every step. The peer
# stops the rack, sends Song Position 256 (bar 17) and Continue, and MIDI clock at 120
# BPM: the drum sounds from the first pulse (bar 17 plays). Then Stop, Song Position 240
# (bar 16, the silent section's last bar), Continue and clock again: silence for exactly
# one bar (96 pulses, 88200 frames), then the drum on bar 17's first frame.
TEST_NAME=jack_song_position
source "$(dirname "$0")/rack_session.sh"
rackpy="python3 $(dirname "$0")/../lib/rack_file.py"

members=()
for m in TB303-0 TB303-1 TB808-2 TB808-3 OSC-4; do
    hits=(); [ "$m" = TB808-3 ] && for s in 0 1 2 3 4 5 6 7; do hits+=(--set "Hits[$s]=1"); done
    "$RUN/synthrender" --kind "${m%-*}" --bpm 120 --frames 0 --set Power=1 "${hits[@]}" \
        -o "$WORK/x.wav" --save "$WORK/$m.sta" >/dev/null
    members+=("$m=$WORK/$m.sta")
done
$rackpy build synthterm 120 "$WORK/base.rack" "${members[@]}"
$rackpy song "$WORK/base.rack" "$WORK/song.rack" \
    '{"mode": 1, "sections": [[16, 0, [-1, -1, -1, -1, -1]], [4, 0, [0, 0, 0, 0, 0]]]}'
# The rack an earlier run kept, restored at start (--restore).
mkdir -p "$WORK/state/synthrack"; chmod 700 "$WORK/state" "$WORK/state/synthrack"
cp "$WORK/song.rack" "$WORK/state/synthrack/synthterm-1.rack"

start_jack_server "songpos$$"
tm new-session -d -s s -x 200 -y 60 "cd '$RUN' && exec bash --norc --noprofile"
tm set-option -t s remain-on-exit on >/dev/null
tm send-keys -t s "XDG_STATE_HOME='$WORK/state' ./synthterm --output jack --jack-name $RACK --restore; echo EXIT=\$?" Enter
wait_for_port "$RACK:OSC-4_R" 15 || { fail "the rack's ports did not appear"; screen | tail -n 5; finish; }
# The streams play before the rack is restored: the recording starts once the song is in.
wait_screen "The unsaved rack of the last run is restored."

# A song that comes in takes its section at the rack's next bar line: the first bar after
# the restore may still sound. The Song Positions come two bars in.
bar=88200; one=$((2 * bar + 22050)); two=$((one + 44100))
pitch="--send 0:$(cc 4 21 127)"
# shellcheck disable=SC2086
peer_start 9 --record TB808-3_L $pitch \
    --send $one:FC --send $((one + 100)):F20002 --send $((one + 200)):FB \
    --clock 120:$((one + 300)):$((two - 1000)) \
    --send $two:FC --send $((two + 100)):F27001 --send $((two + 200)):FB \
    --clock 120:$((two + 300)):$((two + 300 + bar + 22050))
peer_end
rec=$WORK/TB808-3_L.f32
before=$($ANALYSE first "$rec" $((bar + 11025)) "$one")
[ "$before" = 0 ] || fail "the drum sounded at frame $before, in the silent section"
first=$($ANALYSE first "$rec" "$one" "$two")
echo "note bar 17 by Song Position: first onset at frame $first, clock from $((one + 300))"
check "bar 17's first onset after the first pulse (frames)" "$((first - one - 300))" 0 44
# The drum's last hit rings out after the Stop; bar 16 is silent from then on.
quiet=$($ANALYSE first "$rec" $((two + 300 + 11025)) $((two + 300 + bar - 441)))
[ "$quiet" = 0 ] || fail "the drum sounded at frame $quiet, in bar 16"
onset=$($ANALYSE first "$rec" $((two + 300 + bar - 441)) $((two + 300 + bar + 11025)))
echo "note bar 16 by Song Position: bar 17's first onset at frame $onset, one bar after the first pulse at $((two + 300 + bar))"
check "bar 17 a bar after bar 16's first pulse (frames)" "$((onset - two - 300 - bar))" 0 44
quit_rack
finish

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
source "$(dirname "$0")/../lib/song_rack.sh"
# The rack an earlier run kept, restored at start (--restore).
make_song_rack '{"mode": 1, "sections": [[16, 0, [-1, -1, -1, -1, -1]], [4, 0, [0, 0, 0, 0, 0]]]}'
start_song_synthterm "songpos$$"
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

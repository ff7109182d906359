#!/usr/bin/env bash
# A JACK transport located to a bar plays that bar of the song, from the recording's frames.
# The rack (restored from a prepared rack file, following the transport) is a song of two
# sections: bars 1-16 silent, bars 17-20 every instrument on its pattern, TB808-3 a hit on
# every step. jackd2's jack_transport is the timebase master at 120 BPM (a bar is 88200
# frames): located to bar 17's first frame and rolled, the drum sounds from the frame the
# transport rolls; located to bar 16 and rolled, silence for exactly one bar, then the
# drum on bar 17's first frame.
TEST_NAME=jack_transport_bar
source "$(dirname "$0")/rack_session.sh"
source "$(dirname "$0")/../lib/song_rack.sh"
# The rack an earlier run kept, restored at start (--restore).
make_song_rack '{"mode": 1, "sections": [[16, 0, [-1, -1, -1, -1, -1]], [4, 0, [0, 0, 0, 0, 0]]]}'
start_song_synthterm "tbar$$" --jack-transport
# The streams play before the rack is restored: the recording starts once the song is in.
wait_screen "The unsaved rack of the last run is restored."
wait_screen "stopped by transport"

fifo=$WORK/transport.fifo
mkfifo "$fifo"
jack_transport <"$fifo" >"$WORK/jack_transport.log" 2>&1 &
jack_client $!
exec 3>"$fifo"
say() { echo "$1" >&3; }
trap 'exec 3>&-; cleanup' EXIT INT TERM
say master
say "tempo 120"
bar=88200
# shellcheck disable=SC2046
peer_start 9 --record TB808-3_L --record-transport 1 --send 0:$(cc 4 21 127)
# jackd2's jack_showtime prints the transport's state and bar|beat|tick again and again.
jack_showtime >"$WORK/showtime.log" 2>&1 &
jack_client $!
# wait_bar STATE AWK-TEST: until the transport shows STATE and its bar ($1 of "BBT:
# bar|beat|tick") passes the test.
wait_bar() {
    local end=$((SECONDS + $(patience 10)))
    until tail -n 3 "$WORK/showtime.log" 2>/dev/null | head -n 2 | grep "$1" |
        sed -n 's/.*BBT: *\([0-9]*\)|.*/\1/p' | awk "($2) { ok = 1 } END { exit !ok }"; do
        peer_watch
        [ "$SECONDS" -lt "$end" ] || { fail "the transport never showed $1 at a bar where $2: $(tail -n 2 "$WORK/showtime.log")"; finish; }
        sleep 0.05
    done
}
say "locate $((16 * bar))"; wait_bar Stopped '$1 == 17'; say play
wait_screen "JACK transport   playing"
wait_bar Rolling '$1 >= 19'; say stop  # two bars of bar 17's section
wait_screen "stopped by transport"
say "locate $((15 * bar))"; wait_bar Stopped '$1 == 16'; say play
wait_screen "JACK transport   playing"
peer_end
say stop
rec=$WORK/TB808-3_L.f32
# The frames where the transport rolls, from the peer's record of it.
rolls=$(awk '$2 == 1 && !r { print $1 } { r = ($2 == 1) }' "$WORK/transport.txt")
read -r one two <<<"$(echo $rolls)"
[ -n "$one" ] && [ -n "$two" ] || { fail "the transport did not roll twice: $rolls"; finish; }
first=$($ANALYSE first "$rec" "$one" "$two")
echo "note located to bar 17: first onset at frame $first, the transport rolled at $one"
check "bar 17's first onset after the roll (frames)" "$((first - one))" 0 256
quiet=$($ANALYSE first "$rec" $((two + 11025)) $((two + bar - 1024)))
[ "$quiet" = 0 ] || fail "the drum sounded at frame $quiet, in bar 16"
onset=$($ANALYSE first "$rec" $((two + bar - 1024)) $((two + bar + 11025)))
echo "note located to bar 16: bar 17's first onset at frame $onset, a bar after the roll at $two"
check "bar 17 a bar after the roll at bar 16 (frames)" "$((onset - two - bar))" 0 256
quit_rack
finish

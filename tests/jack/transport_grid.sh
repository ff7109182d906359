#!/usr/bin/env bash
# --jack-transport against a timebase master (jackd2's jack_transport): the steps stay on
# the transport's grid. The peer records the drum (a hit every step) and the transport
# each cycle, and each onset is compared with the sixteenths of a metronome that follows
# the transport's bar, beat and tick: within 1 ms (44 frames) at 120 BPM and after a tempo
# change to 133 BPM (the master places its beats anew from frame 0: the position jumps).
# A cycle missed on a loaded machine (an xrun the peer notes) makes the rack place its step
# anew; the two steps after one are a recovery and are not judged.
# Started under a transport that stands still, the rack is silent and says so until the
# transport rolls. The line shows the transport and its stop. (jack_transport's own locate leaves the
# server's transport Starting here, so locates are proven in the step grid's unit test.)
TEST_NAME=jack_transport_grid
source "$(dirname "$0")/rack_session.sh"
start_jack_server "grid$$"
start_rack --jack-transport
wait_screen "own clock   stopped by transport"

fifo=$WORK/transport.fifo
mkfifo "$fifo"
jack_transport <"$fifo" >"$WORK/jack_transport.log" 2>&1 &
jack_client $!
exec 3>"$fifo"
say() { echo "$1" >&3; }
# The master, like every client, is stopped and waited for before the server (cleanup).
trap 'exec 3>&-; cleanup' EXIT INT TERM
say master
say "tempo 120"

# shellcheck disable=SC2046
peer_start 22 --record TB808-3_L --record-transport 1 $(drum_setup 0)
sleep 1; say play
wait_screen "Tempo 120.00 BPM   JACK transport   playing"
sleep 10; say "tempo 133"
wait_screen "Tempo 133.00 BPM   JACK transport   playing"
peer_end
say stop
wait_screen "JACK transport   stopped by transport"

rec=$WORK/TB808-3_L.f32
moves=$(awk '$2 == 1 {
    if (!r) print "play " $1
    else if ($4 != b) print "tempo " $1
    r = 1; b = $4; pb = $3 }' "$WORK/transport.txt")
echo "$moves" | sed 's/^/note transport: /'
[ -s "$WORK/xruns.txt" ] && echo "note xruns at frames $(tr '\n' ' ' <"$WORK/xruns.txt")(the two steps after each are not judged)"
play=$(awk '$1 == "play" { print $2 }' <<<"$moves" | head -n1)
tempo=$(awk '$1 == "tempo" { print $2 }' <<<"$moves" | head -n1)
[ -n "$play" ] && [ -n "$tempo" ] || { fail "the transport did not play and change tempo: $(awk "NR % 100 == 0" "$WORK/transport.txt" | tr "\n" " ")"; finish; }
before=$($ANALYSE first "$rec" 0 "$play")
[ "$before" = 0 ] || fail "the rack played at frame $before, before the transport rolled at $play"
settle=4410  # a step's ring after each move: the onsets of cut steps are not beats
for segment in "120 BPM:$play:$tempo" "133 BPM:$tempo:970200"; do
    IFS=: read -r name from to <<<"$segment"
    read -r count first last worst <<<"$($ANALYSE grid "$WORK/transport.txt" "$rec" $((from + settle)) "$to" $((2 * settle)))"
    echo "note $name: $count onsets, offset from the transport's sixteenths $first at the first, $last at the last, worst $worst frames"
    [ "$count" -ge 20 ] || fail "$name: only $count onsets"
    check "$name: worst offset from the transport's grid (frames)" "$worst" 0 44
done
quit_rack
finish

#!/usr/bin/env bash
# The JACK server killed under a playing rack and started again with the same name: the
# screen says the server is gone (the tempo line too) while it is, and the rack joins the
# new server by itself, with its ports, the master pair on the playback ports and the
# connection the user had made; sound comes back on the ports (recorded frames). Prints
# the time from the server's return to the rack's ports and to its first sound.
TEST_NAME=jack_server_return
source "$(dirname "$0")/rack_session.sh"

connected() {  # PORT OTHER: whether PORT is connected to OTHER
    jack_lsp -c "$1" 2>/dev/null | grep -qxF "   $2"
}

start_jack_server "back$$"
start_rack
jack_connect "$RACK:TB808-3_L" system:playback_1  # the user's own patch
# A powered drum, a hit on every step; the recording spans the patch's settling.
peer 1 $(drum_setup 0) --record TB808-3_L
[ "$($ANALYSE first "$WORK/TB808-3_L.f32" 0 44100)" != 0 ] || fail "no sound before the server went"

for round in 1 2; do
    kill -9 "$JACK_PID"
    wait "$JACK_PID" 2>/dev/null || true
    wait_screen "JACK server gone - the rack joins it again when it returns" 10
    wait_screen "own clock   JACK server gone" 10
    start_jack_server "back$$"
    back=$(date +%s%N)
    wait_for_port "$RACK:OSC-4_R" "$(patience 10)" || { fail "round $round: the rack did not come back"; screen | tail -n 5; finish; }
    ports=$(date +%s%N)
    wait_screen "Sound output back" 10
    end=$((SECONDS + $(patience 10)))
    until connected "$RACK:TB808-3_L" system:playback_1; do
        [ "$SECONDS" -lt "$end" ] || { fail "round $round: the user's connection was not restored"; break; }
        sleep 0.05
    done
    connected "$RACK:master_L" system:playback_1 || fail "round $round: master_L not on playback_1"
    connected "$RACK:master_R" system:playback_2 || fail "round $round: master_R not on playback_2"
    peer 1 --record TB808-3_L --record master_L
    first=$($ANALYSE first "$WORK/master_L.f32" 0 44100)
    [ "$(python3 -c "import array,sys; a=array.array('f'); a.frombytes(open(sys.argv[1],'rb').read()); print(int(max(map(abs,a)) > 0.05))" "$WORK/master_L.f32")" = 1 ] ||
        fail "round $round: no sound on master_L after the return"
    [ "$($ANALYSE first "$WORK/TB808-3_L.f32" 0 44100)" != 0 ] || fail "round $round: no drum after the return"
    echo "round $round: ports $(((ports - back) / 1000000)) ms after the server answered; first onset $first frames into the recording"
    screen | grep -qF "own clock   playing" || fail "round $round: the tempo line does not say playing"
done
quit_rack
finish

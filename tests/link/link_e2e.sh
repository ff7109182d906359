#!/usr/bin/env bash
# The rack in an Ableton Link session with a peer of ours (link_peer: a metronome on the
# session's beats that records the rack's drum at exact frames), all inside a private
# network namespace. The rack joins with --link at its own 133 BPM, TB808-3 strikes every
# step; then, judged from the recorded frames:
#   beat phase   every beat of the peer has a rack step onset within 1 ms
#   peer tempo   the peer sets 150 BPM at 3 s: the rack is back on the beats, its steps 4410
#                frames apart
#   rack tempo   the rack's "l" key (+1 BPM) reaches the session (151)
# How fast a tempo crosses over is printed (typically well within a beat) but judged only
# against four beats: it waits on Link's network thread, whose wake-ups a loaded machine
# delays however the rack behaves.
#   start/stop   the peer stops the session at 10 s: the rack falls silent; it starts again
#                at 11.5 s: the rack plays on the beats again
#   shown        the tempo line names the session and its peer, and the session's tempo
source "$(dirname "$0")/netns.sh"
private_netns || exec unshare -n bash "$(dirname "$0")/in_netns.sh" bash "$0" "$@"
TEST_NAME=link_session
source "$(dirname "$0")/link_run.sh"
BEAT150=17640  # frames of a beat at 150 BPM
CROSSING=$((4 * BEAT150))

start_jack_server "link$$"
start_rack --link --no-connect
peer 0.3 $(drum_setup 0)
start_link_peer 14 --record "$RACK:TB808-3_L" --peers 1 --tempo $((3 * S)):150 \
    --stop $((10 * S)) --start $((23 * S / 2))
wait_screen "Link 1 peer"
sleep 6.5
tm send-keys -t s l
wait_screen "Tempo 151.00 BPM   Link 1 peer"
wait_link_peer
quit_rack

read -r n worst median <<<"$($MEASURE phase "$WORK" $S $((3 * S)))"
echo "beats 1-3 s: $n, offset median $median frames, largest $worst"
check "largest beat offset at the first tempo (frames)" "$worst" 0 $MS
follow=$($MEASURE follow "$WORK" $((3 * S)))
echo "the peer's 150 BPM followed after $follow frames"
[ "$follow" -ge 0 ] && [ "$follow" -le $CROSSING ] || fail "the peer's tempo followed after $follow frames (a beat: $BEAT150)"
check "frames between steps at 150 BPM" "$($MEASURE steps "$WORK" $((4 * S)) $((6 * S)))" 4410 1
read -r n worst median <<<"$($MEASURE phase "$WORK" $((4 * S)) $((6 * S)))"
echo "beats 4-6 s: $n, offset median $median frames, largest $worst"
check "largest beat offset at 150 BPM (frames)" "$worst" 0 $MS

session=$($MEASURE tempo "$WORK" 151 $((3 * S)))
own=$($MEASURE change "$WORK" $((4 * S)) 4400)
echo "the rack's key: its steps shorten after frame $own, the session is at 151 BPM from frame $session"
if [ "$session" -lt 0 ] || [ "$own" -lt 0 ] || [ "$session" -ge $((10 * S)) ]; then
    fail "the rack's tempo key did not reach the session before the stop (session $session, rack $own)"
else
    check "frames from the rack's tempo change to the session's" "$((session - own))" 0 $CROSSING
    check "frames between steps at 151 BPM" "$($MEASURE steps "$WORK" $((session + BEAT150)) $((10 * S)))" 4380.8 1
fi

check "level while the session is stopped" "$($MEASURE rms "$WORK" $((41 * S / 4)) $((23 * S / 2)))" 0 0.001
read -r n worst median <<<"$($MEASURE phase "$WORK" $((12 * S)) $((14 * S)))"
echo "beats 12-14 s after the start: $n, offset median $median frames, largest $worst"
[ "$n" -ge 4 ] || fail "only $n beats with the rack after the session started again"
check "largest beat offset after the start (frames)" "$worst" 0 $MS
finish

#!/usr/bin/env bash
# The song follows a Link session's beat (a bar is four beats), all inside a private network
# namespace. The rack (restored from a prepared rack file) is a song of two one-bar
# sections, the first silent, the second with TB808-3 striking every step; a peer of ours
# (link_peer) runs the session and records the rack and the session's beat. The rack plays
# on its own, then joins the running session with "=": from then on, judged from the
# recorded frames, every odd bar of the session (its second section, wherever the rack's
# own song had got to) has the drum's sixteen steps and every even bar none.
source "$(dirname "$0")/netns.sh"
private_netns || exec unshare -n bash "$(dirname "$0")/in_netns.sh" bash "$0" "$@"
TEST_NAME=link_song
source "$(dirname "$0")/link_run.sh"
source "$(dirname "$0")/../lib/song_rack.sh"
# The rack an earlier run kept, restored at start (--restore).
make_song_rack '{"mode": 1, "sections": [[1, 0, [-1, -1, -1, -1, -1]], [1, 0, [0, 0, 0, 0, 0]]]}'
start_song_synthterm "lsong$$" --no-connect
# The streams play before the rack is restored: the recording starts once the song is in.
wait_screen "The unsaved rack of the last run is restored."
peer 0.3 --send 0:$(cc 4 21 127)
start_link_peer 15 --record "$RACK:TB808-3_L" --peers 0 --tempo 0:120 --start 0
tm send-keys -t s =
wait_screen "Link 1 peer"
wait_link_peer
quit_rack

# Judged from 4 s on: the rack joined long before (the tempo line said so), and a bar of
# the session has gone by since.
heard=0
while read -r bar onsets; do
    if [ $((bar % 2)) = 1 ]; then
        heard=$((heard + 1))
        [ "$onsets" -ge 15 ] || { fail "session bar $bar (the second section) has $onsets onsets"; }
    else
        [ "$onsets" = 0 ] || { fail "session bar $bar (the silent section) has $onsets onsets"; }
    fi
done <<<"$($MEASURE bars "$WORK" $((4 * S)) $((15 * S)))"
echo "note $heard bars of the second section heard on the session's odd bars"
[ "$heard" -ge 2 ] || fail "only $heard bars of the second section were judged"
finish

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
    '{"mode": 1, "sections": [[1, 0, [-1, -1, -1, -1, -1]], [1, 0, [0, 0, 0, 0, 0]]]}'
mkdir -p "$WORK/state/synthrack"; chmod 700 "$WORK/state" "$WORK/state/synthrack"
cp "$WORK/song.rack" "$WORK/state/synthrack/synthterm-1.rack"

start_jack_server "lsong$$"
tm new-session -d -s s -x 200 -y 60 "cd '$RUN' && exec bash --norc --noprofile"
tm set-option -t s remain-on-exit on >/dev/null
tm send-keys -t s "XDG_STATE_HOME='$WORK/state' ./synthterm --output jack --jack-name $RACK --no-connect --restore; echo EXIT=\$?" Enter
wait_for_port "$RACK:OSC-4_R" 15 || { fail "the rack's ports did not appear"; screen | tail -n 5; finish; }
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

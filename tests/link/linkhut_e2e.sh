#!/usr/bin/env bash
# The rack and LinkHut (ableton-link-utils: Link's own example peer, a JACK metronome) in
# one session, inside a private network namespace. Both are connected to the system
# playback as a user runs them, so both place their beats for the same output latency;
# link_peer records the rack's drum (a hit on every step) and LinkHut's click at exact
# frames. Judged from the recorded frames:
#   beat phase     every LinkHut click has a rack step onset within 1 ms
#   LinkHut tempo  "e" on LinkHut (+1 BPM): the rack's steps take the session's new tempo
#   rack tempo     "l" on the rack (+1 BPM): LinkHut shows the new tempo
source "$(dirname "$0")/netns.sh"
private_netns || exec unshare -n bash "$(dirname "$0")/in_netns.sh" bash "$0" "$@"
TEST_NAME=link_linkhut
source "$(dirname "$0")/link_run.sh"

start_jack_server "linkhut$$"
start_rack --link
peer 0.3 $(drum_setup 0)
tm new-session -d -s h -x 100 -y 20 LinkHut
wait_for_port "LinkHut:out_1" 15 || { fail "LinkHut did not start"; finish; }
tm send-keys -t h a  # LinkHut joins the session
tm send-keys -t h ' '  # and plays its metronome
start_link_peer 10 --record "$RACK:TB808-3_L" --also LinkHut:out_1 --peers 2
sleep 4
tm send-keys -t h e
wait_link_peer

read -r n worst median <<<"$($MEASURE against "$WORK" $S $((4 * S)))"
echo "LinkHut clicks 1-4 s: $n, the rack's nearest onset at median $median frames, largest $worst"
[ "$n" -ge 4 ] || fail "only $n LinkHut clicks recorded"
check "largest offset from LinkHut's clicks (frames)" "$worst" 0 $MS
first=$($MEASURE session "$WORK" $S)
last=$($MEASURE session "$WORK" $((10 * S - 1)))
echo "session tempo $first BPM, after LinkHut's e $last BPM"
check "LinkHut's tempo change (BPM)" "$(awk -v a="$first" -v b="$last" 'BEGIN { print b - a }')" 1 0.001
check "frames between the rack's steps at $last BPM" "$($MEASURE steps "$WORK" $((8 * S)) $((10 * S)))" \
    "$(awk -v t="$last" 'BEGIN { print 44100 * 60 / (4 * t) }')" 1
read -r n worst median <<<"$($MEASURE against "$WORK" $((8 * S)) $((10 * S)))"
echo "LinkHut clicks 8-10 s: $n, the rack's nearest onset at median $median frames, largest $worst"
check "largest offset from LinkHut's clicks after its tempo change (frames)" "$worst" 0 $MS

tm send-keys -t s l
expected=$(awk -v t="$last" 'BEGIN { printf "%.2f", t + 1 }')
end=$((SECONDS + $(patience 10)))
until tm capture-pane -p -t h | grep -qF "$expected"; do
    [ "$SECONDS" -lt "$end" ] || { fail "LinkHut never showed $expected BPM after the rack's l"; break; }
    sleep 0.05
done
quit_rack
tm send-keys -t h q  # LinkHut leaves before its server stops
end=$((SECONDS + $(patience 10)))
while jack_lsp 2>/dev/null | grep -q '^LinkHut:' && [ "$SECONDS" -lt "$end" ]; do sleep 0.05; done
finish

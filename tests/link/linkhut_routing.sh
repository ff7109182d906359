#!/usr/bin/env bash
# Link's beats with any routing: the rack under --no-connect, heard only through what is
# patched, against LinkHut (connected to the system playback as a user runs it). For each
# way of routing, every LinkHut click has a rack step onset within 1 ms:
#   an instrument pair patched to the playback   the connected port's latency, found by itself
#   nothing patched, --link-latency FRAMES       the latency given, LinkHut's own
source "$(dirname "$0")/netns.sh"
private_netns || exec unshare -n bash "$(dirname "$0")/in_netns.sh" bash "$0" "$@"
TEST_NAME=link_routing
source "$(dirname "$0")/link_run.sh"

start_jack_server "routing$$"
tm new-session -d -s h -x 100 -y 20 LinkHut
wait_for_port "LinkHut:out_1" 15 || { fail "LinkHut did not start"; finish; }
tm send-keys -t h a  # LinkHut joins the session
tm send-keys -t h ' '  # and plays its metronome
# What LinkHut places its clicks for: its port's playback latency.
hut=$(jack_lsp -l LinkHut:out_1 | sed -n 's/.*playback latency = \[ *\([0-9]*\) .*/\1/p' | head -n 1)
[ -n "$hut" ] && [ "$hut" -gt 0 ] || { fail "no playback latency for LinkHut:out_1"; finish; }

base=$RACK
while IFS='|' read -r name options patch; do
    RACK=$base-$name
    start_rack --link --no-connect $options
    [ -z "$patch" ] || jack_connect "$RACK:$patch" system:playback_1
    peer 0.3 $(drum_setup 0)
    start_link_peer 4 --record "$RACK:TB808-3_L" --also LinkHut:out_1 --peers 2
    wait_link_peer
    read -r n worst median <<<"$($MEASURE against "$WORK" $S $((4 * S)))"
    echo "$name: $n LinkHut clicks, the rack's nearest onset at median $median frames, largest $worst"
    [ "$n" -ge 4 ] || fail "$name: only $n LinkHut clicks recorded"
    check "$name: largest offset from LinkHut's clicks (frames)" "$worst" 0 $MS
    quit_rack
    tm kill-session -t s
done <<EOF_CASES
patched||TB808-3_L
given|--link-latency $hut|
EOF_CASES
tm send-keys -t h q  # LinkHut leaves before its server stops
end=$((SECONDS + $(patience 10)))
while jack_lsp 2>/dev/null | grep -q '^LinkHut:' && [ "$SECONDS" -lt "$end" ]; do sleep 0.05; done
finish

# The Link end-to-end tests' common part, on top of the JACK tests' (rack_session.sh): the
# Link peer of ours and its measurements. Source it after setting TEST_NAME, from a script
# already inside a private network namespace (in_netns.sh).
source "$(dirname "${BASH_SOURCE[0]}")/../jack/rack_session.sh"
LINK_PEER=$BUILD/tests/link/link_peer
MEASURE="python3 $(dirname "${BASH_SOURCE[0]}")/link_analyse.py"
S=44100  # frames a second
MS=44    # frames of a millisecond

# start_link_peer SECONDS [OPTIONS...]: link_peer in the background, recording into $WORK;
# returns once it records (its peers have come).
start_link_peer() {
    "$LINK_PEER" "$1" "$WORK" "${@:2}" >"$WORK/link.log" 2>&1 &
    LINK_PID=$!
    jack_client "$LINK_PID"
    local end=$((SECONDS + $(patience 20)))
    until grep -q recording "$WORK/link.log"; do
        [ "$SECONDS" -lt "$end" ] && kill -0 "$LINK_PID" 2>/dev/null || { fail "link_peer: $(cat "$WORK/link.log")"; finish; }
        sleep 0.05
    done
}

# wait_link_peer: the recording is complete and written. A link_peer that ends early
# fails the test at once (every wait_screen looks).
wait_link_peer() {
    [ -n "$LINK_PID" ] || return 0
    local pid=$LINK_PID
    LINK_PID=""
    wait "$pid" || { fail "link_peer: $(cat "$WORK/link.log")"; finish; }
}
LINK_PID=""
peer_watch_also() { [ -n "$LINK_PID" ] && ! kill -0 "$LINK_PID" 2>/dev/null && wait_link_peer; return 0; }

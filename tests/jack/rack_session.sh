# The JACK end-to-end tests' common part: a private JACK server, synthterm on it in a
# private tmux session, the peer client that sends MIDI and records, the measurements,
# and a cleanup that runs on every exit path. Source it after setting TEST_NAME.
set -euo pipefail
BUILD=${SYNTH_BUILD:?}
RUN=$BUILD/run
PEER=$BUILD/tests/jack/jack_peer
ANALYSE="python3 $(dirname "${BASH_SOURCE[0]}")/analyse.py"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/jack_server.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/patience.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/quit_x.sh"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

WORK=$(mktemp -d)
SOCK=${TEST_NAME:?}$$
RACK=rack$$

# The rack is a JACK client too: it goes, and is waited for, before the server.
cleanup() {
    tmux -L "$SOCK" kill-server 2>/dev/null || true
    stop_jack_server_after "$RACK"
    rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

finish() {
    [ "$fails" = 0 ] && echo "$TEST_NAME: all checks passed"
    exit $((fails > 0))
}

tm() { tmux -L "$SOCK" "$@"; }
screen() { tm capture-pane -p -J -t s; }
wait_screen() {  # TEXT [SECONDS]
    local end=$((SECONDS + $(patience "${2:-10}")))
    until screen | grep -qF -- "$1"; do
        peer_watch
        [ "$SECONDS" -lt "$end" ] || { fail "timed out waiting for '$1'"; screen | tail -n 5; return 1; }
        sleep 0.05
    done
}

# start_rack [OPTIONS...]: synthterm --output jack --jack-name $RACK in the tmux session,
# running once its ports exist.
start_rack() {
    tm new-session -d -s s -x 200 -y 60 "cd '$RUN' && exec bash --norc --noprofile"
    tm set-option -t s remain-on-exit on >/dev/null
    # Each run without the recovery rack an earlier one kept (asked about at start).
    tm send-keys -t s "rm -rf '$WORK/state'; XDG_STATE_HOME='$WORK/state' ./synthterm --output jack --jack-name $RACK $*; echo EXIT=\$?" Enter
    wait_for_port "$RACK:OSC-4_R" 15 || { fail "the rack's ports did not appear"; screen | tail -n 5; finish; }
}

# quit_rack: "x", as a person quits, and the exit status.
quit_rack() {
    quit_x
    wait_screen "EXIT=0" 10
}

# peer SECONDS [PEER-OPTIONS...]: sends and records against the rack; tracks in $WORK.
peer() {
    local seconds=$1; shift
    "$PEER" "$RACK" "$seconds" "$WORK" "$@" >"$WORK/peer.log" 2>&1 || { fail "peer: $(cat "$WORK/peer.log")"; finish; }
}

# peer_start SECONDS [PEER-OPTIONS...]: the peer in the background (PEER_PID), returning
# once it records; peer_watch (called by every wait) fails the test at once, with the
# peer's log, when it has ended badly; peer_end waits for it and judges its status.
PEER_PID=""
peer_start() {
    local seconds=$1; shift
    "$PEER" "$RACK" "$seconds" "$WORK" "$@" >"$WORK/peer.log" 2>&1 &
    PEER_PID=$!
    jack_client "$PEER_PID"
    local end=$((SECONDS + $(patience 10)))
    until grep -q recording "$WORK/peer.log" 2>/dev/null; do
        peer_watch
        [ "$SECONDS" -lt "$end" ] || { fail "the peer did not start recording: $(cat "$WORK/peer.log")"; finish; }
        sleep 0.05
    done
}
peer_watch() {
    if [ -n "$PEER_PID" ] && ! kill -0 "$PEER_PID" 2>/dev/null; then peer_end; fi
    peer_watch_also
}
peer_watch_also() { :; }  # other peers (link_run.sh)
peer_end() {
    [ -n "$PEER_PID" ] || return 0
    local status=0
    wait "$PEER_PID" || status=$?
    PEER_PID=""
    [ "$status" = 0 ] || { fail "the peer ended with status $status: $(cat "$WORK/peer.log")"; finish; }
}

# cc CHANNEL CONTROLLER VALUE: the hex of a Control Change (channel 1..16).
cc() { printf 'B%X%02X%02X' $(($1 - 1)) "$2" "$3"; }

# drum_setup FRAME: TB808-3 (channel 4) powered, every step a hit, its pitch held
# (DRUM_FACTOR_2 = 1), so each step starts with one clear onset.
drum_setup() {
    local f=$1 step
    echo "--send $f:$(cc 4 80 127) --send $f:$(cc 4 21 127)"
    for step in $(seq 102 109); do echo "--send $f:$(cc 4 "$step" 127)"; done
}

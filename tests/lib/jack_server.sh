# A private JACK server (dummy driver) and the rack on it, for tests and benchmarks.
# Source this file at the top of a script (not from a function, and before any cd): the
# script then runs again, at once, with its arguments, in a JACK of its own (see below).
# Then:
#   start_jack_server NAME [RATE [PERIOD]]  runs jackd -R -n NAME -d dummy (44100 Hz, 1024
#                          frames by default), exports JACK_DEFAULT_SERVER=NAME for every
#                          client started afterwards, and waits until it answers; a server
#                          that fails shows its own log
#   jack_client PID        a client the script started in the background: stopped, and
#                          waited for, before the server
#   stop_jack_server       stops the clients, then the server, each waited for (call it
#                          from the caller's exit trap)
#   stop_jack_server_after CLIENT...  the same once the named clients (stopped by other
#                          means, a program in a tmux pane say) have left the server
#   wait_for_port PORT [SECONDS]   polls jack_lsp until PORT exists
#   jack_alive PID LOG WHAT        fails the test at once, with LOG, when PID has died
#
# A JACK of its own: jack2 keeps one registry of at most 8 servers for the whole machine in
# /dev/shm, and puts a client's socket there under the client's name alone, so two tests
# (or a test and a server someone else runs) that share /dev/shm take each other's slots
# and sockets. The script therefore enters a mount namespace of its own with an empty tmpfs
# at /dev/shm, and everything it starts (server, programs, peers, jack_lsp) lives there;
# the tmpfs goes with the last of them. A network namespace (unshare -n, Link) is kept.
# The marker file tells a script already inside from one that only inherited the variable.
source "$(dirname "${BASH_SOURCE[0]}")/patience.sh"
if [ ! -e "/dev/shm/synth_own_jack.${SYNTH_OWN_JACK:-none}" ]; then
    [ -f "$0" ] || { echo "jack_server.sh: $0 is not found from $PWD: source it before any cd" >&2; exit 1; }
    exec unshare -m --propagation private bash -c '
        mount -t tmpfs -o mode=1777,size=256m synth_jack /dev/shm || exit 97
        export SYNTH_OWN_JACK=$$
        touch "/dev/shm/synth_own_jack.$$"
        exec bash "$@"' own_jack "$0" "$@"
fi

JACK_PID=""
JACK_NAME=""
JACK_CLIENTS=()

start_jack_server() {
    local name=$1 rate=${2:-44100} period=${3:-1024}
    export JACK_DEFAULT_SERVER=$name
    JACK_NAME=$name
    JACK_SERVER_LOG=${JACK_LOG:-$(mktemp "${TMPDIR:-/tmp}/jackd_$name.XXXXXX")}
    # SIGPIPE ignored (kept across exec): a client that dies mid-write must not kill the
    # server before it unregisters.
    (trap '' PIPE; exec jackd -R -n "$name" -d dummy -r "$rate" -p "$period") >"$JACK_SERVER_LOG" 2>&1 &
    JACK_PID=$!
    local end=$((SECONDS + $(patience 10)))
    while ((SECONDS < end)); do
        jack_lsp >/dev/null 2>&1 && return 0
        kill -0 "$JACK_PID" 2>/dev/null || break
        sleep 0.05
    done
    local status=running
    kill -0 "$JACK_PID" 2>/dev/null || { wait "$JACK_PID"; status="exit status $?"; } || true
    echo "the JACK server $name does not answer ($status); its log:" >&2
    sed 's/^/  jackd: /' "$JACK_SERVER_LOG" >&2
    return 1
}

jack_client() { JACK_CLIENTS+=("$1"); }

stop_jack_server() {
    local pid
    for pid in "${JACK_CLIENTS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${JACK_CLIENTS[@]}"; do wait "$pid" 2>/dev/null || true; done
    JACK_CLIENTS=()
    if [ -n "$JACK_PID" ]; then
        kill "$JACK_PID" 2>/dev/null || true
        wait "$JACK_PID" 2>/dev/null || true
        JACK_PID=""
    fi
    [ -n "${JACK_LOG:-}" ] || rm -f "${JACK_SERVER_LOG:-}"
}

stop_jack_server_after() {
    local client end=$((SECONDS + $(patience 10)))
    if [ -n "$JACK_PID" ]; then
        for client in "$@"; do
            while jack_lsp 2>/dev/null | grep -q "^$client:" && ((SECONDS < end)); do sleep 0.05; done
        done
    fi
    stop_jack_server
}

wait_for_port() {
    local port=$1 limit=${2:-10}
    local end=$((SECONDS + $(patience "$limit")))
    until jack_lsp 2>/dev/null | grep -qxF -- "$port"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.05
    done
}

jack_alive() {
    kill -0 "$1" 2>/dev/null && return 0
    echo "$3 ended early; its log:" >&2
    sed 's/^/  /' "$2" >&2
    exit 1
}

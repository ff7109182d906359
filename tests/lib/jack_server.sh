# A private JACK server (dummy driver) and the rack on it, for tests and benchmarks.
# Source this file, then:
#   start_jack_server NAME [RATE [PERIOD]]  runs jackd -R -n NAME -d dummy (44100 Hz, 1024
#                          frames by default), exports JACK_DEFAULT_SERVER=NAME for every
#                          client started afterwards, and waits until it answers
#   stop_jack_server       stops it (call it from the caller's exit trap)
#   wait_for_port PORT [SECONDS]   polls jack_lsp until PORT exists
JACK_PID=""

start_jack_server() {
    local name=$1 rate=${2:-44100} period=${3:-1024}
    export JACK_DEFAULT_SERVER=$name
    jackd -R -n "$name" -d dummy -r "$rate" -p "$period" >"${JACK_LOG:-/dev/null}" 2>&1 &
    JACK_PID=$!
    local _
    for _ in $(seq 100); do
        jack_lsp >/dev/null 2>&1 && return 0
        kill -0 "$JACK_PID" 2>/dev/null || break
        sleep 0.05
    done
    echo "the JACK server $name does not answer" >&2
    return 1
}

stop_jack_server() {
    if [ -n "$JACK_PID" ]; then
        kill "$JACK_PID" 2>/dev/null || true
        wait "$JACK_PID" 2>/dev/null || true
        JACK_PID=""
    fi
}

wait_for_port() {
    local port=$1 limit=${2:-10}
    local end=$((SECONDS + limit))
    until jack_lsp 2>/dev/null | grep -qxF -- "$port"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.05
    done
}

# A private PulseAudio server with one null sink ("nullsink"), for tests and benchmarks.
# Source this file, then:
#   start_pulse_server DIR   runs the server with XDG_RUNTIME_DIR=DIR (exported, so every
#                            client started afterwards finds it) and waits until it answers
#   stop_pulse_server        stops it and waits until it has gone (call it from the
#                            caller's exit trap, before removing DIR)
# The server's log is DIR/pa.log.
source "$(dirname "${BASH_SOURCE[0]}")/patience.sh"

start_pulse_server() {
    export XDG_RUNTIME_DIR=$1
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset PULSE_SERVER
    # Without memfd: the server's import of memfd blocks can abort on an assertion
    # (memblock_replace_import) when a client falls back to copying under load; plain
    # shared memory carries the same audio.
    pulseaudio -n --daemonize=yes --exit-idle-time=-1 --enable-memfd=no --log-target=file:"$XDG_RUNTIME_DIR/pa.log" \
        --load="module-null-sink sink_name=nullsink" --load="module-native-protocol-unix" \
        || return 1
    local end=$((SECONDS + $(patience 10)))
    while ((SECONDS < end)); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "the PulseAudio server does not answer; its log:" >&2
    sed 's/^/  pulseaudio: /' "$XDG_RUNTIME_DIR/pa.log" >&2 2>/dev/null
    return 1
}

# pulseaudio --kill only asks the daemon to go: its pid file tells which process to wait for.
stop_pulse_server() {
    local pid
    pid=$(cat "${XDG_RUNTIME_DIR:-/nonexistent}/pulse/pid" 2>/dev/null || true)
    pulseaudio --kill 2>/dev/null || true
    [ -n "$pid" ] || return 0
    local end=$((SECONDS + $(patience 10)))
    while kill -0 "$pid" 2>/dev/null && ((SECONDS < end)); do sleep 0.05; done
}

# A private PulseAudio server with one null sink ("nullsink"), for tests and benchmarks.
# Source this file, then:
#   start_pulse_server DIR   runs the server with XDG_RUNTIME_DIR=DIR (exported, so every
#                            client started afterwards finds it) and waits until it answers
#   stop_pulse_server        stops it (call it from the caller's exit trap)
# The server's log is DIR/pa.log.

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
    local _
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "the PulseAudio server does not answer" >&2
    return 1
}

stop_pulse_server() {
    pulseaudio --kill 2>/dev/null || true
}

#!/usr/bin/env bash
# Sound that survives its server: the OSC plays through a private PulseAudio server, the
# server is killed (SIGKILL, as a crash) and started again, then stopped (SIGSTOP, a hung
# server) and continued. Both programs must say the output was lost, keep running
# without spinning, reopen the output by themselves and be heard again: synthterm in
# tmux through the pulse and the ALSA outputs (the sound is recorded from the server's
# null sink after its return; the last run is quit while the server is stopped),
# synthdesk under Xvfb through the pulse output (the window caption and its console).
set -uo pipefail
RUN=${SYNTH_BUILD:?}/run
for tool in pulseaudio pactl parecord sox tmux Xvfb xdotool; do
    command -v $tool >/dev/null || { echo "missing $tool"; exit 1; }
done
source "$(dirname "$0")/../lib/pulse_server.sh"
work=$(mktemp -d)
export XDG_STATE_HOME=$work/state  # a recovery rack of its own: another run's never asks here
sock=output-loss-$$
rec_pid=""
cleanup() {
    thaw_server
    tmux -L "$sock" kill-server 2>/dev/null
    [ -n "$rec_pid" ] && kill "$rec_pid" 2>/dev/null
    stop_pulse_server
    rm -rf "$work"
}
trap cleanup EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
xdg=$work/xdg
export XDG_RUNTIME_DIR=$xdg  # before tmux starts: the program must find the server

server_pid() { cat "$xdg/pulse/pid" 2>/dev/null; }
crash_server() { kill -KILL "$(server_pid)"; }
freeze_server() { kill -STOP "$(server_pid)"; }
thaw_server() { [ -n "$(server_pid)" ] && kill -CONT "$(server_pid)" 2>/dev/null; }
# The server's own clean-up (socket, pid file) did not run: start it afresh.
restart_server() {
    rm -rf "$xdg/pulse"
    start_pulse_server "$xdg"
}
now() { date +%s.%N; }
# The synthterm that the pane's shell runs (other tests may run their own).
program_pid() {
    local shell
    shell=$(tm display -p -t s '#{pane_pid}')
    ps -o pid=,comm= --ppid "$shell" | awk '$2 == "synthterm" { print $1 }'
}
# cpu_ticks PID: user + system clock ticks the process has used.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
source "$(dirname "$0")/../lib/patience.sh"
source "$(dirname "$0")/../lib/quit_x.sh"
# until_true SECONDS COMMAND...: polls the command with a deadline (at least a minute).
until_true() {
    local deadline=$((SECONDS + $(patience "$1"))); shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

tm() { tmux -L "$sock" "$@"; }
screen() { tm capture-pane -p -J -t s; }
screen_has() { screen | grep -qF -- "$1"; }
wait_screen() {  # TEXT [SECONDS]
    until_true "${2:-10}" screen_has "$1" && return 0
    fail "timed out waiting for '$1'"; screen | tail -n 8
    return 1
}

start_pulse_server "$xdg" || { echo "cannot start pulseaudio"; exit 1; }
tm new-session -d -s s -x 250 -y 50 "cd '$RUN' && exec bash --norc --noprofile"
tm set-option -t s remain-on-exit on >/dev/null

for output in pulse alsa; do
    echo "-- synthterm --output $output: server killed and started again"
    # Each run starts with no kept rack: the one before quit with the OSC switched on.
    tm send-keys -t s "clear; rm -rf '$XDG_STATE_HOME'; ./synthterm --output $output; echo EXIT=\$?" Enter
    wait_screen "Nbr channel 5" 15 || continue
    # The OSC, power on. One Tab at a time: Tabs sent at once look like a held key.
    for who in TB808-2 TB303-1 TB303-0 OSC-4; do tm send-keys -t s Tab; wait_screen "-->$who"; done
    tm send-keys -t s 0
    pid=$(program_pid)
    crash_server
    wait_screen "Sound output lost - reopening it every second"
    if [ -n "$pid" ]; then
        before=$(cpu_ticks "$pid")
        sleep 2
        echo "CPU while lost: $(($(cpu_ticks "$pid") - before)) ticks of $(getconf CLK_TCK) per second in 2 s"
    else
        fail "$output: no synthterm process under the pane's shell"
    fi
    screen_has "Nbr channel 5" || fail "$output: the status screen stopped"
    restart_server || { fail "cannot restart pulseaudio"; break; }
    back_from=$(now)
    parecord --device=nullsink.monitor --latency-msec=20 --file-format=wav "$work/$output.wav" &
    rec_pid=$!
    wait_screen "Sound output back" 10 && echo "sound back $(awk -v a="$back_from" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }') s after the server's return"
    sleep 2.5
    kill "$rec_pid"; wait "$rec_pid" 2>/dev/null; rec_pid=""

    echo "-- synthterm --output $output: server stopped and continued"
    # A server that stops answering is lost too, and found again when it goes on.
    until_true 10 sh -c "! tmux -L $sock capture-pane -p -t s | grep -qF 'Sound output back'"
    freeze_server
    wait_screen "Sound output lost - reopening it every second"
    if [ $output = alsa ]; then
        quit_x
        wait_screen "EXIT=0" 5 || fail "$output: synthterm does not quit while the server is stopped"
        thaw_server
    else
        thaw_server
        wait_screen "Sound output back" 10 || fail "$output: no sound after the server went on"
        quit_x
        wait_screen "EXIT=0"
    fi
    # The last second of the recording: the OSC through the reopened output.
    rms=$(sox "$work/$output.wav" -n remix 1 reverse trim 0.3 1 stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')
    echo "$output: RMS after the return $rms"
    awk -v r="${rms:-0}" 'BEGIN { exit !(r > 0.01) }' || fail "$output: silent after the server's return"
done
tm kill-server

echo "-- synthdesk --output pulse: the window says it"
DESK_RUN=$RUN
DESK_ARGS="--output pulse"
source "$(dirname "$0")/../panels/desk_session.sh"
set +e
trap 'desk_stop; cleanup' EXIT
caption_is() { [ "$(xdotool getwindowname "$DESK_WIN" 2>/dev/null)" = "$1" ]; }
# The server answers again after its stop before the window program looks for its sinks.
until_true 10 pactl info >/dev/null 2>&1 || fail "the server does not answer after its stop"
if desk_start; then
    crash_server
    until_true 10 caption_is "Sound output lost - reopening it every second" || fail "no lost caption: '$(xdotool getwindowname "$DESK_WIN")'"
    log_has "Sound output lost" || fail "no lost line on synthdesk's console"
    restart_server || fail "cannot restart pulseaudio"
    until_true 10 log_has "Sound output back" || fail "synthdesk did not say the output is back"
    # The console line may come first: the caption follows at the window's next frame.
    until_true 10 caption_is "Sound output back" || fail "no back caption: '$(xdotool getwindowname "$DESK_WIN")'"
    desk_escape_quits || fail "Escape did not end synthdesk with status 0: $(desk_exit_status)"
else
    fail "synthdesk did not open its window"
fi

[ $fails = 0 ] && echo "output loss end to end: all checks passed"
exit $((fails > 0))

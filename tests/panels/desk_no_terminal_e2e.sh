#!/usr/bin/env bash
# synthdesk started without a terminal, as the desktop's menu entry starts it (standard
# input /dev/null): nobody can answer the audio menus, so it takes the output a person
# last chose if it opens, else the first output that opens, and shows its window. With a
# sound server running that is the server; with no server at all (no JACK server either,
# and no OSS device here) it plays in silence.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
DESK_RUN=unused
source "$here/desk_session.sh"
source "$here/../lib/pulse_server.sh"
set +e  # the session helpers stop at the first error; this test counts its failures
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
trap 'stop_pulse_server; desk_stop' EXIT
xvfb_start || { echo "no Xvfb"; exit 1; }
export JACK_DEFAULT_SERVER=no-such-server-$$ JACK_NO_START_SERVER=1

# CASE OUTPUT [OPTION...]: synthdesk with no terminal; its window opens, the log names
# OUTPUT (or EXPECT), Escape ends it with status 0. STATE (default: the case's own) is its
# state directory, where the output last chosen is kept.
run_case() {
    local name=$1 output=$2 log=$DESK_TMP/$1.log
    shift 2
    (cd "$SYNTH_BUILD/run" && XDG_STATE_HOME=${STATE:-$DESK_TMP/state_$name} ./synthdesk "$@" </dev/null >"$log" 2>&1
     echo "EXIT=$?" >>"$log") &
    local pid=$!
    DESK_LOG=$log
    if wait_until 60 desk_window_found && wait_until 60 desk_panels_built; then
        log_has "${EXPECT:-playing through the $output output}" || fail "$name: $(grep -a 'playing through' "$log" || echo 'no output line')"
        log_has "Output Type" && fail "$name: the output menu was printed"
        desk_escape_quits || fail "$name: Escape did not end it with status 0: $(tail -n 3 "$log")"
    else
        fail "$name: no window: $(tail -n 5 "$log")"
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

start_pulse_server "$DESK_TMP/pulse" || { echo "no PulseAudio server"; exit 1; }
run_case server pulse
# ALSA chosen once (its default device reaches the server): the next start without a
# terminal takes it again, not the server's own output first in the list.
EXPECT="Init Video" STATE=$DESK_TMP/state_kept run_case chosen alsa --output alsa
EXPECT="playing through the alsa output (the last one chosen)" STATE=$DESK_TMP/state_kept \
    run_case kept alsa
stop_pulse_server
export PULSE_SERVER=unix:$DESK_TMP/no-server XDG_RUNTIME_DIR=$DESK_TMP/empty
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
run_case silent nosound
# The output kept does not open now: the first that does.
STATE=$DESK_TMP/state_kept run_case kept_gone nosound

[ $fails = 0 ] && echo "desk_no_terminal_e2e: all checks passed"
exit $((fails > 0))

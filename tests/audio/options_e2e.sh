#!/usr/bin/env bash
# The command line of both programs as a person types it: pages and errors with their
# exit statuses and streams, synthterm started in a real terminal (tmux) with --output so
# that no menu shows, and synthdesk under a private Xvfb the same way.
set -uo pipefail
RUN=${SYNTH_BUILD:?}/run
work=$(mktemp -d)
export XDG_STATE_HOME=$work/state  # a recovery rack of its own: another run's never asks here
sock=options-e2e-$$
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
source "$(dirname "$0")/../lib/patience.sh"
source "$(dirname "$0")/../lib/quit_x.sh"

# No JACK server answers to this name: --output jack must say so and end.
export JACK_DEFAULT_SERVER="synthrack-absent-$$"
usage="[--output alsa|pulse|oss|nosound|jack] [--driver N] [--jack-name NAME] [--no-connect] [--jack-transport] [--link] [--link-latency FRAMES|auto] [--restore] [--record FILE.wav] [--help] [--help-midi] [--version]"
# PROGRAM-ARGS | STATUS | STREAM | TEXT: the program run with its input at an end; TEXT
# must appear on STREAM (out or err), and nothing on the other stream when TEXT is a page.
cases=(
    "--help|0|out|usage: PROGRAM $usage"
    "--version|0|out|PROGRAM (synthrack) "
    "--bogus|2|err|PROGRAM: unknown option '--bogus'"
    "--output|2|err|PROGRAM: option --output needs a value"
    "--output esd|2|err|PROGRAM: bad value 'esd' for --output"
    "--driver none|2|err|PROGRAM: bad value 'none' for --driver N"
    "stray|2|err|PROGRAM: unexpected argument 'stray'"
    "--output jack|1|out|No JACK server is running: start one"
    "--output nosound --driver 2|2|err|no driver 2 for the output NoSound; its drivers:"
)
for program in synthterm synthdesk; do
    for case in "${cases[@]}"; do
        IFS='|' read -r args status stream text <<<"$case"
        text=${text//PROGRAM/$program}
        # shellcheck disable=SC2086
        (cd "$RUN" && SDL_VIDEODRIVER=dummy timeout "$(patience 10)" ./$program $args </dev/null >"$work/out" 2>"$work/err")
        got=$?
        [ "$got" = "$status" ] || fail "$program $args: status $got, expected $status"
        grep -qF -- "$text" "$work/$stream" || fail "$program $args: '$text' not on std$stream: $(cat "$work/$stream")"
        # A bad command line is refused before the program prints anything.
        if [[ $status = 2 && $text = "$program:"* ]]; then
            grep -qF -- "usage: $program $usage" "$work/err" || fail "$program $args: no usage line on stderr"
            [ -s "$work/out" ] && fail "$program $args: wrote on stdout: $(cat "$work/out")"
        fi
        [ "$status" = 0 ] && [ -s "$work/err" ] && fail "$program $args: wrote on stderr: $(cat "$work/err")"
    done
done
echo "-- pages and errors checked"

echo "-- synthterm --output nosound in a terminal: no menu, the rack plays"
tm() { tmux -L "$sock" "$@"; }
screen() { tm capture-pane -p -J -S - -t s; }
wait_screen() {  # TEXT [SECONDS]
    local deadline=$((SECONDS + $(patience "${2:-10}")))
    while ((SECONDS < deadline)); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.05
    done
    fail "timed out waiting for '$1'"; screen | tail -n 20
    return 1
}
tm new-session -d -s s -x 200 -y 50 "cd '$RUN' && exec bash --norc --noprofile"
tm set-option -t s remain-on-exit on >/dev/null
tm send-keys -t s "./synthterm --output nosound --driver 1; echo EXIT=\$?" Enter
wait_screen "Nbr channel 5" 15
screen | grep -qF "Output Type" && fail "synthterm showed the output menu"
screen | grep -qF "Driver list" && fail "synthterm showed the driver menu"
quit_x
wait_screen "EXIT=0"

echo "-- synthdesk --output nosound under Xvfb: no menu, the window opens"
DESK_RUN=$RUN
DESK_ARGS="--output nosound"
source "$(dirname "$0")/../panels/desk_session.sh"
set +e
trap 'desk_stop; cleanup' EXIT
if desk_start; then
    log_has "Output Type" && fail "synthdesk showed the output menu"
    log_has "Driver list" && fail "synthdesk showed the driver menu"
    desk_escape_quits || fail "Escape did not end synthdesk with status 0: $(desk_exit_status)"
else
    fail "synthdesk did not open its window"
fi

[ $fails = 0 ] && echo "command-line options end to end: all checks passed"
exit $((fails > 0))

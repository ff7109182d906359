#!/usr/bin/env bash
# Start-up failures as a user meets them, each program started from a shell in a real
# terminal (tmux): what it prints, its exit status, and the terminal's mode afterwards.
# No sound server runs for these programs (PULSE_SERVER names none) and no /dev/dsp
# exists; the displays are private Xvfb servers, one of them without GLX.
set -uo pipefail
RUN=${SYNTH_BUILD:?}/run
work=$(mktemp -d)
export XDG_STATE_HOME=$work/state  # a recovery rack of its own: another run's never asks here
sock=startup-e2e-$$
xvfb_pids=()
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null
    for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
source "$(dirname "$0")/../lib/tmux_session.sh"

# xvfb VAR ARGS...: a private Xvfb with the extra ARGS; its display name goes into VAR.
xvfb() {
    local var=$1 numfile
    shift
    numfile=$(mktemp -p "$work")
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset "$@" 3>"$numfile" >/dev/null 2>&1 &
    xvfb_pids+=($!)
    local deadline=$((SECONDS + 30))
    until [ -s "$numfile" ]; do
        ((SECONDS < deadline)) || { echo "Xvfb did not start" >&2; exit 1; }
        sleep 0.1
    done
    printf -v "$var" ':%s' "$(head -n1 "$numfile")"
}
xvfb plain
xvfb no_glx -extension GLX
# A display number nothing listens on.
absent=:$((($$ % 1000) + 5000))

# The program's run ends with its status and the terminal's mode, as a user would see
# them at the next prompt.
# RUN-N marks the end of the Nth run: the screen of an earlier run (before `clear` acts)
# never passes for this one's.
cat >"$work/after.sh" <<'SCRIPT'
run=$1
shift
"$@"
echo "EXIT=$?"
stty -a | grep -o -- '-\?icanon' | sed 's/^/MODE=/'
echo "END-$run"
SCRIPT
tm new-session -d -s s -x 250 -y 60 \
    "cd '$RUN' && exec env -u DISPLAY -u SDL_VIDEODRIVER PULSE_SERVER=unix:$work/no-server \
     XDG_RUNTIME_DIR=$work PS1='$ ' bash --norc --noprofile -i"
tm set-option -t s remain-on-exit on >/dev/null
tm set-option -t s history-limit 0 >/dev/null

# start COMMAND: clears the screen and runs the command (with env, so that it may begin
# with variables) through after.sh.
runs=0
start() {
    runs=$((runs + 1))
    key "clear; bash '$work/after.sh' $runs env $1" Enter
}
# ended NAME STATUS TEXT: waits for the end, then checks TEXT, the status and the mode.
ended() {
    local name=$1 status=$2 text=$3
    wait_for "END-$runs" 30 || { fail "$name: did not end"; return; }
    screen | grep -qF -- "$text" || fail "$name: no line '$text': $(screen | tail -n 8)"
    screen | grep -q "EXIT=$status\$" || fail "$name: $(screen | grep EXIT=), expected $status"
    screen | grep -qx "MODE=icanon" || fail "$name: terminal left in $(screen | grep MODE=)"
}
run_case() {  # NAME COMMAND STATUS TEXT
    start "$2"
    ended "$1" "$3" "$4"
}
output_menus() { screen | grep -c "^Output Type"; }
output_menu_again() { [ "$(output_menus)" = 2 ]; }
# The failure is said before any menu: the output menu never showed.
no_menu() { screen | grep -qF "Output Type" && fail "$1: a menu came first"; }

echo "-- synthdesk without a usable display: said before the audio menus"
run_case "no DISPLAY" "./synthdesk" 1 "synthdesk needs a display, and DISPLAY is not set"
no_menu "no DISPLAY"
run_case "unreachable display" "DISPLAY=$absent ./synthdesk" 1 "synthdesk cannot open the display DISPLAY=$absent"
no_menu "unreachable display"
run_case "display without GLX" "DISPLAY=$no_glx ./synthdesk" 1 "synthdesk needs OpenGL, and the display DISPLAY=$no_glx offers none"
no_menu "display without GLX"

echo "-- synthdesk whose window cannot open (a video driver without OpenGL)"
run_case "no OpenGL window" "SDL_VIDEODRIVER=dummy ./synthdesk --output nosound" 255 \
    "synthdesk could not open its OpenGL window"
screen | grep -qF "Video mode set failed: OpenGL not available" || fail "SDL's own line missing"

echo "-- no sound server, no device: one line each, status 1"
for program in synthterm "DISPLAY=$plain ./synthdesk"; do
    [[ $program = synthterm ]] && program=./synthterm
    run_case "$program --output pulse" "$program --output pulse" 1 "No sound server answers (PulseAudio or PipeWire)"
    run_case "$program --output oss" "$program --output oss" 1 "No OSS device (/dev/dsp)"
    run_case "$program --output pulse --driver 1" "$program --output pulse --driver 1" 2 \
        "(none) No sound server answers"
done

echo "-- the menus: an empty driver list says why, Escape goes back to the output menu"
start ./synthterm
wait_for "Output Type" 20
key 2
wait_for "No sound server answers (PulseAudio or PipeWire)"
screen | grep -qF "ESC to go back" || fail "driver menu: no way back named"
key Escape
deadline=$((SECONDS + 10))
until output_menu_again || ((SECONDS > deadline)); do sleep 0.1; done
output_menu_again || fail "Escape did not bring the output menu back: $(screen | tail -n 12)"
key 4
wait_for "NoSound Driver list"
key 1
wait_for "Nbr channel 5" 20
quit_x
# The rack's screen was the terminal's alternate one: the menus before it stay.
ended "menus" 0 "NoSound Driver list"
# The window program too; there Escape in the output menu still quits.
start "DISPLAY=$plain ./synthdesk"
wait_for "VARN_ENGINE" 20  # the earlier screen, with its two menus, is gone
wait_for "Output Type" 20
key 1
wait_for "Direct Sound Driver list"
key Escape
deadline=$((SECONDS + 10))
until output_menu_again || ((SECONDS > deadline)); do sleep 0.1; done
output_menu_again || fail "synthdesk: Escape did not bring the output menu back: $(screen | tail -n 12)"
key Escape
ended "synthdesk menus" 0 "No sound server answers"

[ $fails = 0 ] && echo "start-up errors: all checks passed"
exit $((fails > 0))

# Helpers for driving synthdesk as a person does: a private Xvfb display, the program in
# a private tmux session (the audio menus are answered on its terminal), xdotool for the
# pointer and keys. Source it, then call desk_start; desk_stop runs on every exit path.
#   DESK_RUN   the working directory: normally the run directory holding synthdesk and
#              its data (required)
#   DESK_PROGRAM  the command started there (default ./synthdesk)
#   DESK_LOG   the program's output (standard output and error) and its exit status
#   DESK_ARGS  the program's options; with --output the menus are not answered
#   DESK_ENV   variables for the program; each start has a recovery-rack directory of its
#              own (XDG_STATE_HOME) unless DESK_ENV names one
set -euo pipefail

DESK_TMP=$(mktemp -d)
DESK_LOG=$DESK_TMP/desk.log
DESK_RUNS=0          # programs started so far; each gets its own tmux server
DESK_SOCK=desk$$_0
XVFB_PID=""

desk_stop() {
    tmux -L "$DESK_SOCK" kill-server 2>/dev/null || true
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$DESK_TMP"
}
trap desk_stop EXIT INT TERM

source "$(dirname "${BASH_SOURCE[0]}")/../lib/patience.sh"

# Polls until the command succeeds, for at most $1 seconds (at least a minute).
wait_until() {
    local limit
    limit=$(patience "$1"); shift
    local end=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

log_has() { grep -qa -- "$1" "$DESK_LOG" 2>/dev/null; }
log_count() { grep -ca -- "$1" "$DESK_LOG" 2>/dev/null || true; }

# Xvfb picks a free display number itself and announces it on a descriptor. -noreset:
# by default the server resets whenever its last client leaves, and a client connecting
# during that reset (SDL opens and closes a probe connection just before its real one)
# is refused.
xvfb_start() {
    local numfile=$DESK_TMP/display
    rm -f "$numfile"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$numfile" 2>"$DESK_TMP/xvfb.log" &
    XVFB_PID=$!
    wait_until 10 test -s "$numfile" || { cat "$DESK_TMP/xvfb.log" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$numfile")"
    wait_until 10 xdpyinfo >/dev/null 2>&1
}

# Starts synthdesk, answers the menus (4 NoSound, driver 1) unless DESK_ARGS chose the
# output, and waits for its window.
# A second call reuses the display and starts the program afresh.
desk_start() {
    rm -f "$DESK_LOG"
    tmux -L "$DESK_SOCK" kill-server 2>/dev/null || true
    DESK_RUNS=$((DESK_RUNS + 1))
    DESK_SOCK=desk$$_$DESK_RUNS
    [ -n "$XVFB_PID" ] || xvfb_start
    tmux -L "$DESK_SOCK" new-session -d -s desk -x 200 -y 50 \
        "cd '$DESK_RUN' && DISPLAY=$DISPLAY XDG_STATE_HOME=$DESK_TMP/state_$DESK_RUNS ${DESK_ENV:-} ${DESK_PROGRAM:-./synthdesk} ${DESK_ARGS:-} 2>&1 | tee '$DESK_LOG'; echo \"EXIT=\${PIPESTATUS[0]}\" >> '$DESK_LOG'; sleep 600"
    if [[ "${DESK_ARGS:-}" != *--output* ]]; then
        wait_until 60 log_has "4 - NoSound" || { echo "no output menu" >&2; cat "$DESK_LOG" >&2; return 1; }
        tmux -L "$DESK_SOCK" send-keys -t desk 4
        wait_until 60 log_has "Driver list"
        tmux -L "$DESK_SOCK" send-keys -t desk 1
    fi
    wait_until 60 log_has "Init Video" || { desk_failed "no video start"; return 1; }
    wait_until 60 desk_window_found || { desk_failed "no window"; return 1; }
    # The window shows before the five panels are built. Input sent meanwhile waits in
    # the queue for as long as the loading takes, which on a busy machine can outlast a
    # test's own wait for the answer.
    wait_until 60 desk_panels_built || { desk_failed "panels not built"; return 1; }
}

desk_panels_built() { [ "$(log_count 'Instrument named')" -ge 5 ]; }

desk_failed() {
    echo "$1" >&2
    cat "$DESK_LOG" >&2
    echo "--- Xvfb on $DISPLAY:" >&2
    cat "$DESK_TMP/xvfb.log" >&2
    xdpyinfo >/dev/null 2>&1 && echo "(display answers)" >&2 || echo "(display does not answer)" >&2
}

# The program's top-level window: of the windows of class synthdesk, the mapped one of
# 800 x 625 (SDL also makes small helper windows).
desk_window_found() {
    local w
    for w in $(xdotool search --class synthdesk 2>/dev/null); do
        if xwininfo -id "$w" 2>/dev/null | grep -q 'Width: 800' &&
            xwininfo -id "$w" 2>/dev/null | grep -q 'IsViewable'; then
            DESK_WIN=$w
            return 0
        fi
    done
    return 1
}

# Types keys on the program's terminal (the dialogues read there).
desk_type() { tmux -L "$DESK_SOCK" send-keys -t desk "$@"; }

desk_exit_status() { sed -n 's/^EXIT=//p' "$DESK_LOG" | tail -n1; }

# Screenshot of the window's 800 x 625 area (the window sits at 0,0 with no window manager).
desk_shot() { import -window root -crop 800x625+0+0 "$1"; }

# "R,G,B" of one pixel of a screenshot.
pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n1
}

# True once the window shows a picture (the first frame is drawn just before the main
# loop starts; a key pressed while the panels are still being built can be lost).
desk_drawn() {
    desk_shot "$DESK_TMP/drawn.png"
    [ "$(convert "$DESK_TMP/drawn.png" -format '%[fx:standard_deviation>0]' info:)" = 1 ]
}

# Escape over the window quits; with changes unsaved it first asks, and a second
# Escape quits.
desk_escape() {
    xdotool mousemove 400 300 key Escape
    wait_until 10 desk_gone_or_asked || return 1
    log_has "^EXIT=" || xdotool key Escape
}
desk_gone_or_asked() { log_has "^EXIT=" || log_has "Escape or close again to quit"; }

# Escape over the drawn window: true when the program ends with status 0 within 10 s.
desk_escape_quits() {
    wait_until 20 desk_drawn || return 1
    desk_escape
    wait_until 10 log_has "^EXIT=" && [ "$(desk_exit_status)" = 0 ]
}

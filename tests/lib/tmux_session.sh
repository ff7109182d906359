# A private tmux server for end-to-end tests of console programs. Set `sock` (a socket
# name of the test's own) and define `fail MESSAGE` before sourcing this file; then:
#   tm ARGS...            tmux on the private server (kill it with `tm kill-server` at exit)
#   screen                the pane as text, wrapped lines joined
#   wait_for TEXT [SECS]  polls the screen until TEXT shows (at least 60 s, see patience.sh);
#                         fails otherwise
#   wait_gone TEXT [SECS] polls the screen until TEXT no longer shows; fails otherwise
#   wait_until SECS CMD...  polls until CMD succeeds (at least 60 s); false otherwise
#   key ARGS...           send-keys to the pane
#   quit_x                x, and x again when synthterm asks about unsaved changes

source "$(dirname "${BASH_SOURCE[0]}")/patience.sh"
source "$(dirname "${BASH_SOURCE[0]}")/quit_x.sh"
tm() { tmux -L "$sock" "$@"; }
screen() { tm capture-pane -p -J -t s; }
wait_for() {
    local deadline=$((SECONDS + $(patience "${2:-10}")))
    while ((SECONDS < deadline)); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.05
    done
    fail "timed out waiting for '$1'"
    screen | tail -n 30
    return 1
}
wait_gone() {
    local deadline=$((SECONDS + $(patience "${2:-10}")))
    while ((SECONDS < deadline)); do
        screen | grep -qF -- "$1" || return 0
        sleep 0.05
    done
    fail "timed out waiting for '$1' to go"
    screen | tail -n 30
    return 1
}
wait_until() {
    local deadline=$((SECONDS + $(patience "$1")))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}
key() { tm send-keys -t s "$@"; }

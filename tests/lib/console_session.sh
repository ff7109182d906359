# The frame of a synthterm end-to-end test: a work directory of its own (its state
# directory too) and a private tmux server on the socket `sock`, both gone at exit, and the
# count `fails` that `fail MESSAGE` adds to. Set `sock` before sourcing this file; it
# sources tmux_session.sh.
work=$(mktemp -d)
export XDG_STATE_HOME=$work/state
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
source "$(dirname "${BASH_SOURCE[0]}")/tmux_session.sh"

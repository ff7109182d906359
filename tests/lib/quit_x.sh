# quit_x: "x" quits synthterm in pane "s"; with changes unsaved it first asks ("x again
# quits"), and a second "x" quits. Needs the caller's `tm` (tmux on its server) and
# `screen` (the pane as text). Returns once it quit or asked and was answered.
source "$(dirname "${BASH_SOURCE[0]}")/patience.sh"
quit_x() {
    tm send-keys -t s x
    local deadline=$((SECONDS + $(patience 10)))
    while ((SECONDS < deadline)); do
        if screen | grep -qF -- "x again quits"; then
            tm send-keys -t s x
            return 0
        fi
        [ "$(tm display -p -t s '#{pane_dead}')" = 1 ] && return 0
        local tty
        tty=$(tm display -p -t s '#{pane_tty}')
        pgrep -t "${tty#/dev/}" -x synthterm >/dev/null || return 0  # it ended without asking
        sleep 0.05
    done
    echo "FAIL: x did not end synthterm"
    return 1
}

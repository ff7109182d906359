#!/usr/bin/env bash
# Undoing sound edits in synthterm, as a person does it: two volume keys and the power
# switch on the selected drum, then O takes them back one by one (power, then each
# volume step) and P brings the last one back; the pattern undo (B) is not involved.
set -uo pipefail
run=$SYNTH_BUILD/run/synthterm
work=$(mktemp -d)
sock=sound-undo-$$
export XDG_STATE_HOME=$work/state  # no recovery rack of another run is offered
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
source "$(dirname "$0")/../lib/tmux_session.sh"
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
selected() { wait_for "-->TB808-3" && screen | grep -A1 -F -- "-->TB808-3" | grep -qF -- "$1"; }
wait_selected() {  # TEXT: the selected instrument's line shows TEXT
    local end=$((SECONDS + $(patience 10)))
    until selected "$1"; do
        [ "$SECONDS" -lt "$end" ] || { fail "the selected drum never showed '$1'"; return 1; }
        sleep 0.05
    done
}

tm new-session -d -s s -x 200 -y 60 "cd '$work' && exec '$run' --output nosound"
wait_for "Nbr channel 5" 20 || exit 1
wait_selected "[PWR [ ] VOLUME[0.50]]"
key b b 0
wait_selected "[PWR [*] VOLUME[0.52]]"
key O; wait_selected "[PWR [ ] VOLUME[0.52]]" || fail "O did not undo the power switch"
key O; wait_selected "[PWR [ ] VOLUME[0.51]]" || fail "O did not undo the second volume key"
key O; wait_selected "[PWR [ ] VOLUME[0.50]]" || fail "O did not undo the first volume key"
key P; wait_selected "[PWR [ ] VOLUME[0.51]]" || fail "P did not redo the volume key"
key x
[ "$fails" = 0 ] && echo "sound_undo_e2e: all checks passed"
exit $((fails > 0))

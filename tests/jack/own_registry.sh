#!/usr/bin/env bash
# A test's JACK is its own. In a stand-in for a machine whose 8 JACK registry slots are all
# taken by foreign servers (a mount namespace of this test with its own /dev/shm, so no real
# neighbour loses a slot), the foreign servers answer, and:
#   refused   a ninth server there is refused, and start_jack_server says so with jackd's
#             own words ("Too many servers already active")
#   own       a script that sources jack_server.sh starts a ninth server and, on it, a
#             client whose name foreign clients hold at that moment, and both answer; the
#             foreign servers are untouched
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lib=$here/../lib
case "${1:-}" in
own)  # a script of the suite: enters its own JACK
    source "$lib/jack_server.sh"
    trap stop_jack_server EXIT
    start_jack_server "own$$"
    jack_midi_dump >/dev/null 2>&1 &
    jack_client $!
    wait_for_port midi-monitor:input || { echo "own: the client did not start: $(jack_lsp)"; exit 1; }
    echo "own: its server and a client answer beside 8 foreign servers and their clients"
    exit 0 ;;
refused)  # as a script that shares the machine's /dev/shm would be
    source "$lib/jack_server.sh"
    JACK_LOG=$2 start_jack_server ninth && { echo "refused: a ninth server started"; exit 1; }
    exit 0 ;;
machine) ;;
*) exec unshare -m --propagation private bash -c 'mount -t tmpfs tmpfs /dev/shm && exec bash "$0" machine' "$0" ;;
esac

source "$lib/patience.sh"
work=$(mktemp -d)
pids=()
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

for i in $(seq 8); do
    (trap '' PIPE; exec jackd -n "foreign$i" -d dummy -p 1024) >"$work/foreign$i.log" 2>&1 &
    pids+=($!)
done
answer() { JACK_DEFAULT_SERVER=$1 jack_lsp >/dev/null 2>&1; }
end=$((SECONDS + $(patience 10)))
for i in $(seq 8); do
    until answer "foreign$i"; do
        [ "$SECONDS" -lt "$end" ] || { fail "foreign server $i does not answer: $(cat "$work/foreign$i.log")"; exit 1; }
        sleep 0.05
    done
done
# Foreign clients holding names the test's own clients use, while it runs.
for i in 1 3; do
    JACK_DEFAULT_SERVER=foreign$i jack_midi_dump >/dev/null 2>&1 &
    pids+=($!)
done

touch /dev/shm/synth_own_jack.machine
SYNTH_OWN_JACK=machine bash "$0" refused "$work/ninth.log" 2>"$work/refused.err" || fail "$(cat "$work/refused.err")"
grep -qF "Too many servers already active" "$work/refused.err" ||
    fail "the refused server's own words are not shown: $(cat "$work/refused.err")"
rm /dev/shm/synth_own_jack.machine

env -u SYNTH_OWN_JACK bash "$0" own >"$work/own.log" 2>&1 || fail "own JACK: $(cat "$work/own.log")"
cat "$work/own.log"
for i in $(seq 8); do answer "foreign$i" || fail "foreign server $i stopped answering"; done
[ "$fails" = 0 ] && echo "jack_own_registry: all checks passed"
exit $((fails > 0))

#!/usr/bin/env bash
# Runs a command while the machine is busy, as a user's laptop or a shared build machine
# is: by default the whole test command, twice in a row in the same checkout, with two
# spinning processes (both cores of the smallest test machines). The suite must stay green
# so; each run prints its time.
#   bash bench/busy.sh                      scripts/test.sh, twice
#   bash bench/busy.sh CMD ARGS...          any command, once (the first stage, an e2e test)
# Settings:
#   BUSY_SPINNERS=2   processes that keep a core each busy
#   BUSY_RUNS         runs in a row (default 2 for the test command, else 1); stops at a failure
#   BUSY_CPUS=0,1     the command (and the spinners) only on these cores (taskset -c), so
#                     that nproc, and with it the suite's job count, gives their number
#   BUSY_JACK=8       JACK servers of someone else's (dummy driver) started first, outside
#                     any namespace: with 8 every one of the machine's registry slots is
#                     taken (a ninth server is refused, which is checked), and the suite must
#                     pass beside them all the same
set -uo pipefail
cd "$(dirname "$0")/.."
spinners=${BUSY_SPINNERS:-2}
foreign=${BUSY_JACK:-0}
pin=()
[ -z "${BUSY_CPUS:-}" ] || pin=(taskset -c "$BUSY_CPUS")
if [ $# = 0 ]; then
    set -- bash scripts/test.sh
    runs=${BUSY_RUNS:-2}
else
    runs=${BUSY_RUNS:-1}
fi

pids=()
stop_all() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
trap stop_all EXIT
trap 'exit 130' INT TERM

logs=$(mktemp -d)
for ((i = 1; i <= foreign; i++)); do
    jackd -n "foreign$$_$i" -d dummy -p 1024 >"$logs/foreign$i.log" 2>&1 &
    pids+=($!)
done
if [ "$foreign" -gt 0 ]; then
    source tests/lib/patience.sh
    end=$((SECONDS + $(patience 10)))
    for ((i = 1; i <= foreign; i++)); do
        until JACK_DEFAULT_SERVER=foreign$$_$i jack_lsp >/dev/null 2>&1; do
            kill -0 "${pids[i - 1]}" 2>/dev/null && [ "$SECONDS" -lt "$end" ] ||
                { echo "busy.sh: foreign JACK server $i did not start:"; cat "$logs/foreign$i.log"; exit 1; }
            sleep 0.05
        done
    done
    if [ "$foreign" -ge 8 ]; then
        if timeout "$(patience 5)" jackd -n "ninth$$" -d dummy >"$logs/ninth.log" 2>&1 ||
            ! grep -qF "Too many servers already active" "$logs/ninth.log"; then
            echo "busy.sh: the machine's JACK registry is not full with $foreign foreign servers:"
            cat "$logs/ninth.log"
            exit 1
        fi
    fi
    echo "busy.sh: $foreign foreign JACK servers running (foreign$$_1 ..)"
fi

for ((i = 0; i < spinners; i++)); do
    "${pin[@]}" bash -c 'while :; do :; done' &
    pids+=($!)
done

status=0
for ((run = 1; run <= runs; run++)); do
    started=$SECONDS
    "${pin[@]}" "$@"
    status=$?
    echo "busy.sh: run $run of '$*' with $spinners spinners, cores ${BUSY_CPUS:-all} ($("${pin[@]}" nproc))," \
         "$foreign foreign JACK servers: status $status in $((SECONDS - started)) s (load $(cut -d' ' -f1-3 /proc/loadavg))"
    [ $status = 0 ] || break
done
rm -rf "$logs"
exit $status

#!/usr/bin/env bash
# Runs a command while spinning processes keep the cores busy, as a user's laptop or a
# shared build machine is: by default the whole test command, twice in a row in the same
# checkout, with two spinners (both cores of the test machines). The suite must stay
# green so; a run prints its time.
#   bash bench/busy.sh                      scripts/test.sh, twice
#   bash bench/busy.sh CMD ARGS...          any command, once (an e2e test, say)
# Settings: BUSY_SPINNERS (default 2), BUSY_RUNS (default 2 for the test command, else 1).
set -uo pipefail
cd "$(dirname "$0")/.."
spinners=${BUSY_SPINNERS:-2}
if [ $# = 0 ]; then
    set -- bash scripts/test.sh
    runs=${BUSY_RUNS:-2}
else
    runs=${BUSY_RUNS:-1}
fi

pids=()
stop_spinners() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
trap stop_spinners EXIT INT TERM
for ((i = 0; i < spinners; i++)); do
    bash -c 'while :; do :; done' &
    pids+=($!)
done

status=0
for ((run = 1; run <= runs; run++)); do
    started=$SECONDS
    "$@"
    status=$?
    echo "busy.sh: run $run of '$*' with $spinners spinners: status $status in $((SECONDS - started)) s" \
         "(load $(cut -d' ' -f1-3 /proc/loadavg))"
    [ $status = 0 ] || break
done
exit $status

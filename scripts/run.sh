#!/usr/bin/env bash
# Installs what it needs, builds only the program it starts (no tests, no benchmarks)
# and starts it from its run directory. Words after the program's name go to it.
#   scripts/run.sh [OPTIONS...]        the console program, synthterm
#   scripts/run.sh desk [OPTIONS...]   the window program, synthdesk (needs a display)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
program=synthterm
if [ "${1:-}" = desk ]; then
    program=synthdesk
    shift
fi
build=build/release
if [ ! -x "$build/run/$program" ]; then
    # Measured from a fresh clone on a 2-core machine busy with other builds (load 14).
    minutes=5
    [ "$program" = synthdesk ] && minutes=9
    echo "First build of $program on $(nproc) cores: up to about $minutes minutes. Later starts take seconds."
fi
started=$SECONDS
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "$program"
echo "$program built in $((SECONDS - started)) s"
cd "$build/run"
exec "./$program" "$@"

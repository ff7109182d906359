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
    # Measured on a 2-core machine kept busy by other work; an idle one takes about half.
    echo "First build of $program on $(nproc) cores: about 6 minutes. Later starts take seconds."
fi
started=$SECONDS
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "$program"
echo "$program built in $((SECONDS - started)) s"
cd "$build/run"
exec "./$program" "$@"

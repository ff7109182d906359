#!/usr/bin/env bash
# Installs what building and playing need (not the test packages), builds the program it
# starts and synthrender (no tests, no benchmarks) and starts it from its run directory,
# where it saves its files. Words after the program's name go to it.
#   scripts/run.sh [OPTIONS...]        the console program, synthterm
#   scripts/run.sh desk [OPTIONS...]   the window program, synthdesk (needs a display)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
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
# A new build tree leaves the tests out (their packages are the test command's); a tree
# the tests were built in stays as it is.
testing=()
[ -f "$build/CMakeCache.txt" ] || testing=(-DBUILD_TESTING=OFF)
cmake -S . -B "$build" -G Ninja "${testing[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "$program" synthrender
echo "$program and synthrender built in $((SECONDS - started)) s"
cd "$build/run"
echo "Saved states (.sta), racks (.rack), recordings (.wav) and MIDI files go to $PWD"
exec "./$program" "$@"

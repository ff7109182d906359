#!/usr/bin/env bash
# Installs what it needs, builds, and starts the synthesizer from its run directory.
#   scripts/run.sh          the console program, synthterm
#   scripts/run.sh desk     the window program, synthdesk (needs a display)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja >/dev/null
cmake --build build/release -j "$(nproc)"
cd build/release/run
if [ "${1:-}" = desk ]; then
    exec ./synthdesk
else
    exec ./synthterm
fi

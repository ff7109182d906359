#!/usr/bin/env bash
# Takes a screenshot of the synthdesk window under a private Xvfb and writes it to
# docs/synthdesk.png (or the file given). Needs a build: SYNTH_BUILD (default build/release).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/synthdesk.png}
DESK_RUN=$(cd "${SYNTH_BUILD:-$root/build/release}/run" && pwd)
[ -x "$DESK_RUN/synthdesk" ] || { echo "no synthdesk in $DESK_RUN: build first" >&2; exit 1; }
source "$root/tests/panels/desk_session.sh"
desk_start
# Let the drums run into their next pattern so the counters and lights are live.
sleep 3
mkdir -p "$(dirname "$out")"
desk_shot "$out"
xdotool mousemove 400 300 key Escape
echo "wrote $out"

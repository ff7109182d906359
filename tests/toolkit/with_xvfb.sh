#!/usr/bin/env bash
# Runs a command on a private Xvfb display: Xvfb picks a free display number itself
# (-displayfd) and is stopped on every exit path. -noreset: the probe below is the
# last client to leave before the test connects, and a reset then would refuse it.
set -euo pipefail
log=$(mktemp)
numfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$numfile" 2>"$log" &
xvfb=$!
cleanup() {
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -f "$log" "$numfile"
}
trap cleanup EXIT INT TERM
for _ in $(seq 1 100); do  # up to 10 s for the server to announce its display
    [ -s "$numfile" ] && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$log" >&2; exit 1; }
    sleep 0.1
done
[ -s "$numfile" ] || { echo "Xvfb did not start" >&2; cat "$log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$numfile")"
# The number is announced before the server accepts clients: wait until it answers.
for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
"$@"

#!/usr/bin/env bash
# synthrender -o FILE never destroys FILE before the render is whole: it renders into a
# temporary file beside it and renames that at the end; an interrupted render (SIGINT,
# SIGTERM) or a write error leaves FILE as it was and no temporary file behind. A pipe
# stays streamed.
set -uo pipefail
source "$(dirname "$0")/common.sh"

leftovers() { find "$work" -name '.*.wav.*' | head -n1; }

# A render in progress: the old file is whole, the new one grows beside it.
echo precious >"$work/out.wav"
chmod 640 "$work/out.wav"
"$render" --rack --desk --frames 200000000 -o "$work/out.wav" &
pid=$!
for _ in $(seq 100); do [ -n "$(leftovers)" ] && break; sleep 0.05; done
temp=$(leftovers)
[ -n "$temp" ] || fail "no temporary file beside the output while rendering"
[ "$(cat "$work/out.wav")" = precious ] || fail "the output was touched before the render ended"
kill -TERM $pid
wait $pid
[ $? -gt 128 ] || fail "SIGTERM did not end the render as a signal does"
[ "$(cat "$work/out.wav")" = precious ] || fail "an interrupted render changed the output"
[ -z "$(leftovers)" ] || fail "an interrupted render left $(leftovers)"

# The same with Ctrl-C, as a terminal sends it (a background job ignores SIGINT, so the
# render runs in its own tmux pane).
sock=out$$
source "$SYNTH_SOURCE/tests/lib/tmux_session.sh"
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
tm new-session -d -s s "exec '$render' --rack --frames 200000000 -o '$work/out.wav'"
for _ in $(seq 100); do [ -n "$(leftovers)" ] && break; sleep 0.05; done
[ -n "$(leftovers)" ] || fail "no temporary file under tmux"
key C-c
for _ in $(seq 100); do [ -z "$(leftovers)" ] && break; sleep 0.05; done
[ -z "$(leftovers)" ] || fail "Ctrl-C left $(leftovers)"
[ "$(cat "$work/out.wav")" = precious ] || fail "Ctrl-C changed the output"
tm kill-server 2>/dev/null

# A write error (the file-size limit) removes the temporary file; the old file stays.
(ulimit -f 100; trap '' XFSZ; exec "$render" --rack --frames 441000 -o "$work/out.wav") 2>"$work/err"
[ $? = 1 ] || fail "a write error did not end with status 1: $(cat "$work/err")"
grep -q "cannot write '$work/out.wav': File too large" "$work/err" || fail "write error message: $(cat "$work/err")"
[ "$(cat "$work/out.wav")" = precious ] || fail "a failed render changed the output"
[ -z "$(leftovers)" ] || fail "a failed render left $(leftovers)"

# A whole render replaces the file, keeps its mode, and states its real size.
"$render" --kind OSC --frames 1000 -o "$work/out.wav" || fail "render"
[ "$($check sizes "$work/out.wav")" = "4036 4000" ] && [ "$(stat -c %s "$work/out.wav")" = 4044 ] ||
    fail "the finished output is not a WAV of 1000 frames: $($check sizes "$work/out.wav")"
[ "$(stat -c %a "$work/out.wav")" = 640 ] || fail "the replaced file lost its mode: $(stat -c %a "$work/out.wav")"
[ -z "$(leftovers)" ] || fail "a whole render left $(leftovers)"

# A pipe is written as a stream, not replaced.
mkfifo "$work/pipe.wav"
cat "$work/pipe.wav" >"$work/piped.wav" &
"$render" --kind OSC --frames 1000 -o "$work/pipe.wav" || fail "render into a FIFO"
wait
[ -p "$work/pipe.wav" ] || fail "the FIFO was replaced"
[ "$(stat -c %s "$work/piped.wav")" = 4044 ] || fail "the FIFO did not carry the WAV"

finish synthrender_output

#!/usr/bin/env bash
# synthrender -o FILE never destroys FILE before the render is whole: it renders into an
# unseen temporary file beside it and renames that at the end; an interrupted render
# (SIGINT, SIGTERM, kill -9, the reader of -o - gone) or a write error leaves FILE as it
# was and no temporary file behind, the stems' included. A pipe stays streamed.
set -uo pipefail
source "$(dirname "$0")/common.sh"

leftovers() { find "$work" -name '.*.wav.*' | head -n1; }
# Until PID has a file open in the work directory (its temporary file has no name).
writing() {
    local deadline=$((SECONDS + $(patience 10)))
    while ((SECONDS < deadline)); do
        ls -l "/proc/$1/fd" 2>/dev/null | grep -qF -- "$work/" && return 0
        sleep 0.05
    done
    fail "process $1 never wrote in $work"
    return 1
}
source "$SYNTH_SOURCE/tests/lib/patience.sh"

# A render in progress, then a signal: the old file stays whole, and nothing is left.
for sig in TERM KILL; do
    echo precious >"$work/out.wav"
    chmod 640 "$work/out.wav"
    "$render" --rack --desk --frames 200000000 -o "$work/out.wav" &
    pid=$!
    writing $pid
    [ "$(cat "$work/out.wav")" = precious ] || fail "the output was touched before the render ended"
    [ -z "$(leftovers)" ] || fail "a temporary file shows while rendering: $(leftovers)"
    kill -$sig $pid
    wait $pid
    [ $? -gt 128 ] || fail "SIG$sig did not end the render as a signal does"
    [ "$(cat "$work/out.wav")" = precious ] || fail "SIG$sig during a render changed the output"
    [ "$(ls -A "$work")" = out.wav ] || fail "SIG$sig during a render left $(ls -A "$work")"
done

# The reader of -o - goes away (SIGPIPE): the stems' temporary files go too.
mkdir "$work/stems"
"$render" --rack --frames 200000000 --stems "$work/stems" -o - | head -c 1000 >/dev/null
[ "${PIPESTATUS[0]}" = 141 ] || fail "a closed pipe did not end the render by SIGPIPE: ${PIPESTATUS[0]}"
[ -z "$(ls -A "$work/stems")" ] || fail "a closed pipe left $(ls -A "$work/stems")"
rmdir "$work/stems"

# The same with Ctrl-C, as a terminal sends it (a background job ignores SIGINT, so the
# render runs in its own tmux pane).
sock=out$$
source "$SYNTH_SOURCE/tests/lib/tmux_session.sh"
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
tm new-session -d -s s "exec '$render' --rack --frames 200000000 -o '$work/out.wav'"
writing "$(tm display -p -t s '#{pane_pid}')"
key C-c
deadline=$((SECONDS + $(patience 10)))
while ((SECONDS < deadline)) && [ "$(ls -A "$work")" != out.wav ]; do sleep 0.05; done
[ "$(ls -A "$work")" = out.wav ] || fail "Ctrl-C left $(ls -A "$work")"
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

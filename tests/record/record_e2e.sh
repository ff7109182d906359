#!/usr/bin/env bash
# Recording what is heard, as a user does it:
#   - synthdesk --record through NoSound equals the offline render of the same rack at
#     the program's start level (--master -8), sample for sample (after the silent blocks
#     mixed before the streams started);
#   - synthterm's F9 starts and stops a recording, which is a valid WAV;
#   - a recording killed with SIGKILL is still a WAV that sox reads, holding what the
#     header stated about a second before;
#   - --record never replaces an existing file.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
run=$SYNTH_BUILD/run
tool="python3 $here/wav_tool.py"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
sock=rec$$
source "$SYNTH_SOURCE/tests/lib/tmux_session.sh"
work=$(mktemp -d)
# A recovery rack of this test's own: none kept by another run is offered at start.
export XDG_STATE_HOME=$work/state

stated_at_least() { [ -s "$1" ] && [ "$($tool frames "$1" 2>/dev/null || echo 0)" -ge "$2" ]; }
wait_stated() {  # FILE FRAMES: polls for at most a minute (patience)
    local end=$((SECONDS + $(patience 60)))
    until stated_at_least "$1" "$2"; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.2
    done
}

# --- synthdesk: the live recording against the offline render.
DESK_RUN=$run
DESK_ARGS="--output nosound --record $work/live.wav"
source "$SYNTH_SOURCE/tests/panels/desk_session.sh"
set +e  # the session helpers stop at the first error; this test counts its failures
trap 'desk_stop; tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
desk_start || fail "synthdesk did not start"
wait_stated "$work/live.wav" 88200 || fail "the recording's header never stated 2 s"
desk_escape_quits || fail "Escape did not quit"
frames=$($tool frames "$work/live.wav")
"$run/synthrender" --rack --desk --master -8 --block 1024 --frames "$frames" -o "$work/offline.wav" || fail "offline render"
$tool live "$work/live.wav" "$work/offline.wav" 256 || fail "live recording differs from the offline render"
grep -aq "Recorded $work/live.wav: " "$DESK_LOG" || fail "no report of the recording at quit: $(cat "$DESK_LOG")"

# --- synthterm: --record never replaces a file.
echo precious >"$work/taken.wav"
"$run/synthterm" --output nosound --record "$work/taken.wav" </dev/null >"$work/out" 2>&1
[ $? = 1 ] || fail "--record over an existing file did not end with status 1"
grep -q "taken.wav: File exists" "$work/out" || fail "no message for an existing file: $(cat "$work/out")"
[ "$(cat "$work/taken.wav")" = precious ] || fail "--record replaced an existing file"

# --- synthterm: F9 starts and stops; a killed recording stays playable.
tm new-session -d -s s -x 120 -y 60 "cd '$work' && exec '$run/synthterm' --output nosound --record killed.wav"
wait_for "Recording killed.wav" 20 || fail "no recording line"
wait_stated "$work/killed.wav" 66150 || fail "the killed recording's header never stated 1.5 s"
kill -KILL "$(tm display -p -t s '#{pane_pid}')"
# The pane was the program: the session ends with it, and the file is as it left it.
session_gone() { ! tm has-session -t s 2>/dev/null; }
wait_until 10 session_gone || fail "synthterm outlived kill -9"
sox "$work/killed.wav" -n stat 2>"$work/stat" || fail "sox cannot read the killed recording: $(cat "$work/stat")"
stated=$($tool frames "$work/killed.wav")
held=$((($(stat -c %s "$work/killed.wav") - 44) / 4))
[ "$stated" -ge 66150 ] && [ "$held" -ge "$stated" ] || fail "killed recording: header $stated frames, file $held"
tm kill-server 2>/dev/null
sock=rec$$_f9  # a new server: one started at once on the old socket can meet the old one's end

tm new-session -d -s s -x 120 -y 60 "cd '$work' && '$run/synthterm' --output nosound"
wait_for "Nbr channel 5" 20 || fail "synthterm did not start"
key F9
wait_for "Recording rec-" 10 || fail "F9 did not start a recording"
sleep 1.5
key F9
wait_for "Recorded rec-" 10 || fail "F9 did not stop the recording"
quit_x
wait_until 10 session_gone || fail "x did not end synthterm"
recs=("$work"/rec-*.wav)
[ ${#recs[@]} = 1 ] && [ -f "${recs[0]}" ] || fail "F9 did not make one rec-*.wav: ${recs[*]}"
sox "${recs[0]}" -n stat 2>/dev/null || fail "sox cannot read the F9 recording"
[ "$($tool frames "${recs[0]}")" -ge 44100 ] || fail "the F9 recording is shorter than a second"

[ $fails = 0 ] && echo "record_e2e: all checks passed"
exit $((fails > 0))

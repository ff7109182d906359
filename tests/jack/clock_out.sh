#!/usr/bin/env bash
# Clock out: with no clock coming in, the rack sends 24 pulses per quarter note at its own
# 133 BPM on midi_out (44100 x 60 / (24 x 133) = 828.9 frames apart), and Stop when it quits.
TEST_NAME=jack_clock_out
source "$(dirname "$0")/rack_session.sh"
start_jack_server "clockout$$"
start_rack

jack_midi_dump -a >"$WORK/dump" 2>/dev/null &
DUMP_PID=$!
wait_for_port "midi-monitor:input" 10 || fail "jack_midi_dump did not start"
jack_connect "$RACK:midi_out" midi-monitor:input
sleep 2
quit_rack
# The rack's Stop on its way out reaches the dump before the dump is stopped.
end=$((SECONDS + $(patience 10)))
until grep -qi ' fc' "$WORK/dump" || ((SECONDS >= end)); do sleep 0.05; done
kill "$DUMP_PID" 2>/dev/null; wait "$DUMP_PID" 2>/dev/null || true
check "frames between pulses" "$($ANALYSE pulses "$WORK/dump")" 828.9 1
pulses=$(grep -ci ' f8' "$WORK/dump" || true)
[ "$pulses" -ge 80 ] || fail "only $pulses pulses in 2 s"
grep -qi ' fc' "$WORK/dump" || fail "no Stop when the rack quit"
finish

#!/usr/bin/env bash
# MIDI clock in: Start, then 24 pulses per quarter note at 120 BPM for 3 s and at 150 BPM
# for 3 s; the step length (a sixteenth) is measured between drum onsets in the recording
# once two beats have passed at each tempo. A tempo key ("l") pressed while the clock drives
# changes the rack's own tempo: when the clock stops the rack plays at 134 BPM (4937
# frames a step), not at the 133 it had before the clock.
TEST_NAME=jack_clock_in
source "$(dirname "$0")/rack_session.sh"
start_jack_server "clockin$$"
start_rack

# shellcheck disable=SC2046
peer_start 9 --record TB808-3_L $(drum_setup 0) --send 22050:FA \
    --clock 120:22050:154350 --clock 150:154350:286650
# The clock drives from 0.5 s to 6.5 s of the recording: the key goes in about 3 s.
sleep 3
tm send-keys -t s l
peer_end
check "step at 120 BPM" "$($ANALYSE steps "$WORK/TB808-3_L.f32" 66150 154350)" 5512.5 55
check "step at 150 BPM" "$($ANALYSE steps "$WORK/TB808-3_L.f32" 189630 286650)" 4410 44
check "own tempo, one key up, after the clock" "$($ANALYSE steps "$WORK/TB808-3_L.f32" 319725 396900)" 4937 1
# Where the first onset after Start lands depends on how far the free-running rack was into
# its step when Start came (the drum of a cut step may still ring), so it is printed, not
# judged; Start itself is judged by jack_start_stop.
echo "note Start: first onset after the first pulse at frame $($ANALYSE first "$WORK/TB808-3_L.f32" 22050 30000)"
quit_rack
finish

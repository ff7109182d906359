#!/usr/bin/env bash
# The rack's own transport and clock on midi_out, recorded with the audio on one time line:
#  - a follower connecting after start-up gets Song Position and Continue on a step
#    boundary, then 6 pulses a step on the frames where the rack's steps begin (the drum
#    strikes every step): the offset of each step's onset from its pulse never moves
#    over 30 s (zero drift; the figure is printed);
#  - "p" stops: Stop goes out, no pulse follows, the rack is silent, the status line says
#    "stopped"; "p" again plays: Start, and the first pulse is the first step's onset.
TEST_NAME=jack_own_transport
source "$(dirname "$0")/rack_session.sh"
start_jack_server "owntransport$$"
start_rack
wait_screen "Tempo 132.99 BPM   own clock   playing"

seconds=30
# shellcheck disable=SC2046
peer $seconds --record TB808-3_L --record-midi midi_out $(drum_setup 0)
midi=$WORK/midi_out.txt
rec=$WORK/TB808-3_L.f32
read -r join_frame join_position <<<"$($ANALYSE joined "$midi")"
[ "$join_position" -ge 0 ] || fail "no Song Position, Continue and pulse on one frame: $(head -n 3 "$midi")"
read -r steps first last worst <<<"$($ANALYSE drift "$midi" "$rec")"
echo "note clock out against the rack's steps over $steps steps: onset offset $first at the first, $last at the last, worst $worst"
[ "$steps" -ge $((seconds * 44100 / 4974 - 4)) ] || fail "only $steps steps matched a pulse"
check "drift of the clock from the steps (frames)" "$((last - first))" 0 0
check "largest wander of a step's onset from its pulse (frames)" "$((worst - first))" 0 0
pulse_gap=$(awk '$2 == "F8" { if (p) print $1 - p; p = $1 }' "$midi" | sort -n | uniq | tr '\n' ' ')
# 4974 frames a step at 133 BPM: every pulse 829 frames after the last.
[ "$pulse_gap" = "829 " ] || fail "pulses not 829 frames apart: $pulse_gap"

echo "-- p stops and plays"
peer_start 5 --record TB808-3_L --record-midi midi_out
sleep 1.2
tm send-keys -t s p
wait_screen "Tempo 132.99 BPM   own clock   stopped"
sleep 1.2
tm send-keys -t s p
wait_screen "Tempo 132.99 BPM   own clock   playing"
tm send-keys -t s l  # 134 BPM plays 4937 frames a step
wait_screen "Tempo 133.99 BPM   own clock   playing"
peer_end
stop=$($ANALYSE after "$midi" FC 0)
start=$($ANALYSE after "$midi" FA 0)
[ "$stop" -gt 0 ] && [ "$start" -gt "$stop" ] || fail "no Stop then Start on midi_out: stop $stop, start $start"
check "pulses while stopped" "$($ANALYSE count "$midi" F8 "$stop" "$start")" 0 0
check "silence while stopped" "$($ANALYSE rms "$rec" "$stop" "$start")" 0 0
first_pulse=$($ANALYSE after "$midi" F8 "$start")
first_onset=$($ANALYSE first "$rec" "$start" $((start + 6000)))
check "first pulse after Start (frames after it)" "$((first_pulse - start))" 1 1
check "the first step's onset on the first pulse" "$((first_onset - first_pulse))" 0 2
quit_rack
finish

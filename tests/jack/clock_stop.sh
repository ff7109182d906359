#!/usr/bin/env bash
# An outside clock before Start, Stop and a master that goes away:
#  - pulses at 120 BPM without Start: the rack plays at the clock's tempo, within 0.1 %
#    over more than eight beats, and its line says "MIDI clock";
#  - Start, then Stop, then the pulses end: the rack stays silent, its line says "stopped
#    by MIDI", and midi_out carries no clock of the rack's own;
#  - "p" plays again: Start on midi_out, pulses, sound.
TEST_NAME=jack_clock_stop
source "$(dirname "$0")/rack_session.sh"
start_jack_server "clockstop$$"
start_rack

start=220500  # 5 s
stop=308700   # 7 s
# shellcheck disable=SC2046
peer_start 12 --record TB808-3_L --record-midi midi_out $(drum_setup 0) \
    --clock 120:0:352800 --send $start:FA --send $stop:FC
wait_screen "MIDI clock   playing" 5
screen | grep -F "MIDI clock" | sed 's/^/note /'
wait_screen "MIDI clock   stopped by MIDI" 10
# The master's pulses end at 8 s: the rack stays stopped with its own tempo back.
wait_screen "own clock   stopped by MIDI" || fail "not stopped on the own clock: $(screen | grep -F Tempo)"
tm send-keys -t s p
wait_screen "own clock   playing"
peer_end

rec=$WORK/TB808-3_L.f32
midi=$WORK/midi_out.txt
# Onsets from 0.5 s to Start: their mean step against the clock's 5512.5 frames.
read -r count span <<<"$($ANALYSE onsets "$rec" 22050 $start | awk 'NR == 1 { f = $1 } { l = $1; n++ } END { print n, l - f }')"
error=$(awk -v s="$span" -v n="$count" 'BEGIN { printf "%.4f", ((s / (n - 1)) / 5512.5 - 1) * 100 }')
echo "note tempo before Start: $((count - 1)) steps over $span frames, error $error %"
[ "$count" -ge 33 ] || fail "only $count onsets before Start (eight beats need 33)"
check "tempo error before Start (%)" "$error" 0 0.1
own_start=$($ANALYSE after "$midi" FA $stop)
[ "$own_start" -gt $((stop + 44100)) ] || fail "no Start of the rack's own after the stop: $own_start"
check "the rack's pulses between Stop and its own play" "$($ANALYSE count "$midi" F8 $stop "$own_start")" 0 0
check "silence between Stop and its own play" "$($ANALYSE rms "$rec" $((stop + 1)) "$own_start")" 0 0
# Half a second at 133 BPM: 22050 / 829 frames a pulse.
check "pulses after its own play" "$($ANALYSE count "$midi" F8 "$own_start" $((own_start + 22050)))" 27 1
check "sound after its own play" "$($ANALYSE rms "$rec" "$own_start" $((own_start + 44100)))" 0.1 0.09
quit_rack
finish

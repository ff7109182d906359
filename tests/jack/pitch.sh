#!/usr/bin/env bash
# At a server rate of 48000 Hz the rack plays at its pitch and tempo: a TB303 whose steps
# are all set to A (CC note 69, 440 Hz) measures 440 Hz, and a step lasts
# 48000 / (133 x 4 / 60) = 5413.5 frames (5414).
TEST_NAME=jack_pitch
source "$(dirname "$0")/rack_session.sh"
start_jack_server "pitch$$" 48000
start_rack
export RATE=48000

sends=(--send "0:$(cc 1 80 127)")
for step in $(seq 102 117); do sends+=(--send "0:$(cc 1 "$step" 69)"); done
# shellcheck disable=SC2046
peer 3 --record TB303-0_L --record TB808-3_L "${sends[@]}" $(drum_setup 0)
check "TB303 pitch at 48000 Hz" "$($ANALYSE freq "$WORK/TB303-0_L.f32" 24000 144000)" 440 1
check "step at 48000 Hz" "$($ANALYSE steps "$WORK/TB808-3_L.f32" 24000 144000)" 5414 1
quit_rack
finish

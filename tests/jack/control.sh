#!/usr/bin/env bash
# Control Change: CC 7 = 0 on the drum's channel silences it from that frame, and the
# status screen shows its volume at 0; the others' ports stay as they were.
TEST_NAME=jack_control
source "$(dirname "$0")/rack_session.sh"
start_jack_server "control$$"
start_rack

mute=88200  # 2 s
# shellcheck disable=SC2046
peer 3 --record TB808-3_L --record master_L $(drum_setup 0) --send $mute:$(cc 4 7 0)
rec=$WORK/TB808-3_L.f32
check "drum before CC 7 = 0" "$($ANALYSE rms "$rec" 22050 $mute)" 0.1 0.09
check "drum after CC 7 = 0" "$($ANALYSE rms "$rec" $((mute + 1)) 132300)" 0 0
check "master after CC 7 = 0" "$($ANALYSE rms "$WORK/master_L.f32" $((mute + 1)) 132300)" 0 0
wait_screen "VOLUME[0.00]" 5
quit_rack
finish

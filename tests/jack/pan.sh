#!/usr/bin/env bash
# Pan on JACK: CC 10 = 0 on the drum's channel puts it hard left from that frame, on its
# own pair and on the master pair (its right channels fall silent, its left plays on);
# CC 10 = 64 brings it back to the centre, both channels alike.
TEST_NAME=jack_pan
source "$(dirname "$0")/rack_session.sh"
start_jack_server "pan$$"
start_rack

left=88200     # 2 s
centre=176400  # 4 s
# shellcheck disable=SC2046
peer 5 --record TB808-3_L --record TB808-3_R --record master_L --record master_R \
    $(drum_setup 0) --send $left:$(cc 4 10 0) --send $centre:$(cc 4 10 64)
for side in L R; do
    check "drum $side at the centre" "$($ANALYSE rms "$WORK/TB808-3_$side.f32" 22050 $left)" 0.1 0.09
done
check "drum left when panned left" "$($ANALYSE rms "$WORK/TB808-3_L.f32" $((left + 1)) $((left + 44100)))" 0.1 0.09
check "drum right when panned left" "$($ANALYSE rms "$WORK/TB808-3_R.f32" $((left + 1)) $((left + 44100)))" 0 0
check "master right when panned left" "$($ANALYSE rms "$WORK/master_R.f32" $((left + 1)) $((left + 44100)))" 0 0
check "master left when panned left" "$($ANALYSE rms "$WORK/master_L.f32" $((left + 1)) $((left + 44100)))" 0.1 0.09
check "drum right at the centre again" "$($ANALYSE rms "$WORK/TB808-3_R.f32" $((centre + 1)) $((centre + 44100)))" 0.1 0.09
quit_rack
finish

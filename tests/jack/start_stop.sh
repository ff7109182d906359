#!/usr/bin/env bash
# Start, Stop and Continue under MIDI clock at 120 BPM: Stop silences the rack at once and
# holds its steps (the status screen's step marks do not move), Continue plays on from the
# next pulse at the clock's step length.
TEST_NAME=jack_start_stop
source "$(dirname "$0")/rack_session.sh"
start_jack_server "startstop$$"
start_rack

stop=110250      # 2.5 s
continue=220500  # 5 s
# shellcheck disable=SC2046
# The steps' marks on the screen, twice while stopped (the peer's frame 0 is about when it
# says "recording").
peer_start 7 --record TB808-3_L $(drum_setup 0) --send 22050:FA --send $stop:FC \
    --send $continue:FB --clock 120:22050:308700
sleep 3.0; held_1=$(screen | grep -E '^(-->)?TB303-0')
sleep 0.6; held_2=$(screen | grep -E '^(-->)?TB303-0')
peer_end
[ "$held_1" = "$held_2" ] || fail "the steps moved while stopped: '$held_1' then '$held_2'"

rec=$WORK/TB808-3_L.f32
check "sound before Stop" "$($ANALYSE rms "$rec" 44100 $stop)" 0.1 0.09
check "silence after Stop" "$($ANALYSE rms "$rec" $((stop + 1)) $continue)" 0 0
check "sound after Continue" "$($ANALYSE rms "$rec" $continue 308700)" 0.1 0.09
check "steps after Continue" "$($ANALYSE steps "$rec" $continue 308700)" 5512.5 55
first=$($ANALYSE first "$rec" $continue $((continue + 6000)))
check "Continue: the step begins on the next pulse" "$((first - continue))" 1 1
quit_rack
finish

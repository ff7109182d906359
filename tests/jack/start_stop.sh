#!/usr/bin/env bash
# Start, Stop and Continue under MIDI clock at 120 BPM: Stop silences the rack at once and
# holds its steps (the status screen's step marks do not move), Continue plays on from the
# next pulse at the clock's step length.
TEST_NAME=jack_start_stop
source "$(dirname "$0")/rack_session.sh"
start_jack_server "startstop$$"
start_rack

stop=110250      # 2.5 s
continue=176400  # 4 s
# shellcheck disable=SC2046
peer 6 --record TB808-3_L $(drum_setup 0) --send 22050:FA --send $stop:FC --send $continue:FB \
    --clock 120:22050:264600 &
PEER_PID=$!
# The steps' marks on the screen, twice while stopped.
sleep 3.1; held_1=$(screen | grep -E '^(-->)?TB303-0')
sleep 0.6; held_2=$(screen | grep -E '^(-->)?TB303-0')
wait "$PEER_PID" || { fail "peer: $(cat "$WORK/peer.log")"; finish; }
[ "$held_1" = "$held_2" ] || fail "the steps moved while stopped: '$held_1' then '$held_2'"

rec=$WORK/TB808-3_L.f32
check "sound before Stop" "$($ANALYSE rms "$rec" 44100 $stop)" 0.1 0.09
check "silence after Stop" "$($ANALYSE rms "$rec" $((stop + 1)) $continue)" 0 0
check "sound after Continue" "$($ANALYSE rms "$rec" $continue 264600)" 0.1 0.09
check "steps after Continue" "$($ANALYSE steps "$rec" $continue 264600)" 5512.5 55
first=$($ANALYSE onsets "$rec" $continue 200000 | head -n1)
check "Continue: a step begins within one step" "$(( ${first:-0} - continue ))" 2756 2757
quit_rack
finish

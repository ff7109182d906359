#!/usr/bin/env bash
# A song written in synthterm as a musician writes it, in a real terminal (tmux): three
# patterns in the bank of one drum (& copies, ' queues to the bar), three sections on the
# song page, each playing another pattern; the rack saved, synthterm quit and started
# again, the rack loaded, the song played and recorded with F9 through NoSound; the
# offline render of the rack file (synthrender --song) is the recording, sample for
# sample. More lanes (a knob move recorded into a section) go in after the sections are
# written, before the save.
set -uo pipefail
run=$SYNTH_BUILD/run
check="python3 $(dirname "$0")/../lib/song_check.py"
sock=synthterm-song-$$
source "$(dirname "$0")/../lib/console_session.sh"

start() { key "clear; $run/synthterm --output nosound; echo EXIT=\$?" Enter; }
# The song page's row of section N, blanks squeezed: "--> 2 1 --- [2] - - - -".
row() { screen | grep -E "^(-->|   )[ >L] +$1 " | head -n1 | tr -s ' ' | sed 's/ $//'; }
row_is() { [ "$(row "$1")" = "$2" ]; }
# press KEY N EXPECTED: the key, then the page's row N as expected (a key repeated right
# away would be taken for a held key: each one waits for the row it leaves).
press() {
    key -l "$1"
    wait_until 10 row_is "$2" "$3" || fail "after $1, section $2 reads '$(row "$2")', not '$3'"
}
bank_is() { wait_for "BANK TB808-3 $1" || fail "the bank does not read '$1'"; }
rack_dialogue() {  # F3|F4 NAME
    wait_gone "Rack file name: "
    key "$1"
    wait_for "Rack file name: " || return 1
    key -l "$2"; key Enter
}

tm new-session -d -s s -x 120 -y 50 "cd '$work' && exec bash --norc --noprofile"
tm set-option -t s remain-on-exit on >/dev/null
start; wait_for "Nbr channel 5" 15 || exit 1

echo "-- three patterns in the drum's bank"
key 0; wait_for "[PWR [*]"
key a; bank_is "[1] ."
key -l '&'; wait_for "copied to slot 2"
key -l "'"; bank_is " 1 [2] ."  # from the next bar line
key e; wait_for "-->TB808-3  8: * *"
key -l '&'; wait_for "copied to slot 3"
key -l "'"; bank_is " 1  2 [3] ."
key t; wait_for "-->TB808-3  8: * * *"

echo "-- three sections, one pattern each"
key -l '\'; wait_for "SECTION  BARS  TEMPO"
press s 1 "-->> 1 [1] --- 1 1 1 1 1"
wait_for "song mode" || fail "s did not switch to song mode"
press l 1 "-->> 1 1 [---] 1 1 1 1 1"
press l 1 "-->> 1 1 --- [1] 1 1 1 1"
# The other instruments stay silent all through the song.
press l 1 "-->> 1 1 --- 1 [1] 1 1 1"
press 0 1 "-->> 1 1 --- 1 [-] 1 1 1"
press l 1 "-->> 1 1 --- 1 - [1] 1 1"
press 0 1 "-->> 1 1 --- 1 - [-] 1 1"
press l 1 "-->> 1 1 --- 1 - - [1] 1"
press 0 1 "-->> 1 1 --- 1 - - [-] 1"
press l 1 "-->> 1 1 --- 1 - - - [1]"
press 0 1 "-->> 1 1 --- 1 - - - [-]"
press h 1 "-->> 1 1 --- 1 - - [-] -"
press h 1 "-->> 1 1 --- 1 - [-] - -"
press h 1 "-->> 1 1 --- 1 [-] - - -"
press h 1 "-->> 1 1 --- [1] - - - -"
press i 2 "--> 2 4 --- [-] - - - -"
press + 2 "--> 2 4 --- [1] - - - -"
press + 2 "--> 2 4 --- [2] - - - -"
press h 2 "--> 2 4 [---] 2 - - - -"
press h 2 "--> 2 [4] --- 2 - - - -"
for bars in 3 2 1; do press - 2 "--> 2 [$bars] --- 2 - - - -"; done
press c 3 "--> 3 [1] --- 2 - - - -"
press l 3 "--> 3 1 [---] 2 - - - -"
press l 3 "--> 3 1 --- [2] - - - -"
press + 3 "--> 3 1 --- [3] - - - -"
key -l '\'; wait_for "Nbr channel 5"

echo "-- saved, quit, started again, loaded"
rack_dialogue F4 song.rack; wait_for "-->TB808-3"
wait_until 10 test -s "$work/song.rack" || fail "song.rack not written"
quit_x; wait_for "EXIT=0"
start
# The song kept playing after the save (its sections switch patterns and powers): a quit
# may have kept those changes, which the next start offers; the saved rack is what counts.
started() { screen | grep -qF -e "Nbr channel 5" -e "Press r to restore them"; }
wait_until 15 started || fail "synthterm did not start again"
screen | grep -qF "Press r to restore them" && key n
wait_for "Nbr channel 5"
rack_dialogue F3 song.rack; wait_for "-->TB808-3"
key -l '\'; wait_for "SECTION  BARS  TEMPO"
for n in "1 1 --- 1 - - - -" "2 1 --- 2 - - - -" "3 1 --- 3 - - - -"; do
    screen | tr -d '[]' | tr -s ' ' | grep -qF " $n" || fail "the loaded song lacks section '$n': $(screen | head -n 8)"
done
wait_for "song mode" || fail "the loaded song is not in song mode"

echo "-- played from bar 1 and recorded; the render of the rack file is the recording"
key p; wait_for "stopped"
key F9; wait_for "Recording rec-"
key p; wait_for "playing"
wait_for "SONG section 3/3" 20 && wait_for "SONG section 1/3" 20 || fail "the song did not play through"
key F9; wait_for "Recorded rec-"
quit_x; wait_for "EXIT=0"
recs=("$work"/rec-*.wav)
"$run/synthrender" --song "$work/song.rack" --master -8 -o "$work/render.wav" || fail "synthrender --song"
$check same "${recs[0]}" "$work/render.wav" || fail "the live recording is not the render"

[ $fails = 0 ] && echo "synthterm song end to end: all checks passed"
exit $((fails > 0))

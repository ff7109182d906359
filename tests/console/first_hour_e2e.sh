#!/usr/bin/env bash
# synthterm on a standard 80x24 terminal as a newcomer meets it: the whole rack fits (the
# selected instrument in full, the others one line each), the shell's screen and
# scrollback are left alone, a held key stops acting when it is let go, a pasted text
# does nothing, and no key typed ahead is left for the shell at the end.
set -uo pipefail
run=$SYNTH_BUILD/run/synthterm
work=$(mktemp -d)
sock=first-hour-e2e-$$
export XDG_STATE_HOME=$work/state  # a recovery rack of its own
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
source "$(dirname "$0")/../lib/tmux_session.sh"

# After the program, what is left unread on the terminal (the shell would run it).
cat >"$work/after.sh" <<SCRIPT
"\$@"
echo "EXIT=\$?"
stty -icanon min 0 time 0
echo "LEFT=\$(head -c 100000 | wc -c)"
stty icanon
SCRIPT

tm new-session -d -s s -x 80 -y 24 "cd '$work' && exec bash --norc --noprofile"
tm set-option -t s remain-on-exit on >/dev/null
key "clear; seq 1 300; echo BEFORE-START" Enter
wait_for "BEFORE-START" || exit 1
history_before=$(tm display -p -t s '#{history_size}')
key "sh '$work/after.sh' '$run' --output nosound" Enter
wait_for "Nbr channel 5" 15 || exit 1

echo "-- 80x24: every instrument, the selection and the help on one screen"
wait_for "0 switches TB808-3 on, Tab selects the next instrument, ? lists every key"
shown=$(screen)
for text in "[azertyui] NOTE ON TB808" "-->TB808-3" "TB808-2 [ ]" "TB303-1 [ ]" "TB303-0 [ ]" "OSC-4 [ ]" \
    "Tempo 132.99 BPM" "NOTE MODE [ ]"; do
    grep -qF -- "$text" <<<"$shown" || fail "not on the 80x24 screen: $text"
done
[ "$(head -n 1 <<<"$shown")" = "0 switches TB808-3 on, Tab selects the next instrument, ? lists every key" ] ||
    fail "the first line is not the hint: $(head -n 1 <<<"$shown")"

echo "-- what a key did is said on screen: undo, copy, save, the replace question on y"
key B; wait_for "Nothing to undo on TB808-3"
key C; wait_for "Pattern of TB808-3 copied"
key F2; wait_for "Entrez le nom du fichier svp : " || exit 1
key -l kick; key Enter
wait_for "Saved TB808-3 as $work/kick"
key F2; wait_for "kick (no extension)"  # saved as typed, listed all the same
key -l kick; key Enter
wait_for "[kick] exists (a TB808 state record (synthterm)). Replace it? (y/n)"
key y  # no Enter: the rack is back at once
wait_for "-->TB808-3"
screen | grep -qF "Saved TB808-3 as $work/kick" || fail "no word of the save"

echo "-- ? shows the keys, Escape goes back"
key '?'; wait_for "KEYS, page 1 of"
screen | grep -qF "Tab         select the next instrument" || fail "the key page does not list Tab"
key Escape; wait_for "Nbr channel 5"

echo "-- a held key: 100 repeats at once raise the tempo once"
key -l "$(printf 'l%.0s' $(seq 100))"
wait_for "Tempo 133.99 BPM"
key 0; wait_for "[PWR [*] VOLUME[0.50]]"  # every key before it has been taken
key b; wait_for "[PWR [*] VOLUME[0.51]]"
screen | grep -qF "Tempo 133.99 BPM" || fail "the held key went on after it was let go: $(screen | grep Tempo)"

echo "-- a paste of 10,000 characters does nothing"
printf '%s' "$(head -c 9984 /dev/zero | tr '\0' 'l')xb0" >"$work/paste"
printf '\necho PASTED\n' >>"$work/paste"
[ "$(wc -c <"$work/paste")" = 10000 ] || fail "the paste is $(wc -c <"$work/paste") characters"
tm load-buffer -b p "$work/paste"
tm paste-buffer -p -b p -t s  # between paste marks, as the program asked the terminal
wait_for "Pasted text ignored (10000 characters)"
key b; wait_for "[PWR [*] VOLUME[0.52]]"
screen | grep -qF "Tempo 133.99 BPM" || fail "the paste changed the tempo: $(screen | grep Tempo)"

echo "-- a 10-note line typed tracker-style: O, then one key a note"
for who in TB808-2 TB303-1; do key Tab; wait_for "-->$who"; done
key V; wait_for "Not pasted: the copied pattern holds drum hits and TB303-1 plays notes"
key W; wait_for "TRACKER [*] octave 2 ({}) step 1:"
key -l "q3rt7i7tr"; key Space
wait_for "NOTES: C2  D#2 F2  G2  A#2 C3  A#2 G2  F2  ---" || fail "the line was not entered"
wait_for "TRACKER [*] octave 2 ({}) step 11:"
key B; wait_for "NOTES: C2  D#2 F2  G2  A#2 C3  A#2 G2  F2  C2 " || fail "undo did not take back the rest alone"
key W; wait_for "TRACKER [ ]"

echo "-- x with keys typed behind it: nothing left for the shell, its screen back"
# The line entered is unsaved: the first x asks, the second quits.
key -l "xxecho TYPED-AHEAD"
wait_for "EXIT=0"
wait_for "LEFT=0" || screen | grep LEFT
screen | grep -qF "BEFORE-START" || fail "the shell's screen did not come back"
[ "$(tm display -p -t s '#{history_size}')" -ge "$history_before" ] || fail "the scrollback lost lines"

[ $fails = 0 ] && echo "synthterm first hour: all checks passed"
exit $((fails > 0))

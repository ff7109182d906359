#!/usr/bin/env bash
# synthterm as a person uses it, in a real terminal (tmux): the two menus, help lines,
# selection, keys and their effect on the status lines, the state-file dialogues, the
# tempo, quitting with "x" and with Ctrl-C (terminal restored), and sound through ALSA
# into a private PulseAudio server.
set -uo pipefail
run=$SYNTH_BUILD/run/synthterm
work=$(mktemp -d)
sock=synthterm-e2e-$$
source "$(dirname "$0")/../lib/pulse_server.sh"
export XDG_RUNTIME_DIR=$work/xdg  # before tmux starts: the pane shell must find the server
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null
    [ -n "${rec_pid:-}" ] && kill "$rec_pid" 2>/dev/null
    stop_pulse_server
    rm -rf "$work"
}
trap cleanup EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

source "$(dirname "$0")/../lib/tmux_session.sh"
# The status lines of the instrument after "-->" (its pattern line and the next one).
selected() { screen | grep -A1 -F -- '-->'; }

after_exit="echo EXIT=\$?; stty -a | grep -o -- '-\\?icanon' | sed 's/^/MODE=/'"
start_synthterm() {  # start_synthterm OUTPUT-KEY DRIVER-KEY OUTPUT-NAME
    # Each run without the recovery rack an earlier one kept (asked about at start).
    key "clear; rm -rf '$work/state'; XDG_STATE_HOME='$work/state' $run; $after_exit" Enter
    wait_for "Press a corresponding number or ESC to quit" || return 1
    key 9  # no such output: ignored
    key "$1"
    wait_for "$3 Driver list" || return 1
    key "$2"
    wait_for "Nbr channel 5" 15
}

tm new-session -d -s s -x 250 -y 50 "cd '$work' && exec bash --norc --noprofile"
tm set-option -t s remain-on-exit on >/dev/null

echo "-- menus, help lines and selection"
start_synthterm 4 1 NoSound || exit 1
wait_for "[azertyui] NOTE ON TB808"
wait_for "-->TB808-3"
key Tab; wait_for "-->TB808-2"
key Tab; wait_for "-->TB303-1"; wait_for "[AZERTYUI QSDFGHJK] -NOTE ON TB303"
key Tab; wait_for "-->TB303-0"
key Tab; wait_for "-->OSC-4"; wait_for "[qsd] TOGGLE OSC [fgh FGH] OSC123 OFFSET[azertyui] +NOTE ON OSC"
# TAB on the last instrument: that pass shows no "-->". A 0 byte right after it holds the
# next pass (it waits for its second byte), so the screen keeps that pass.
key Tab C-@
sleep 0.5
screen | grep -qF -- "-->" && fail "an instrument is selected after TAB on the last"
screen | grep -qF "Nbr channel 5" || fail "the held pass is not complete"
key Z  # second byte of the prefixed key: matches nothing
wait_for "-->TB808-3"

echo "-- keys on each kind"
key 0; wait_for "[PWR [*] VOLUME[0.50]]"
key b; wait_for "[PWR [*] VOLUME[0.51]]"
key j; wait_for "DISTORT[[ ] LVL [0.900]"
key q; sleep 0.4
selected | grep -qF "LVL [0.900]" || fail "q changed something on a TB808"
key Tab Tab; wait_for "-->TB303-1"
key k; wait_for "DISTORT[[ ] LVL [1.100]"
key Tab Tab; wait_for "-->OSC-4"
key q; wait_for "OSC1 [ ] OSC2 [*] OSC3 [ ] "
key 9; wait_for "FOSC1 [0.7000]"

echo "-- state files: F2 then F1, and the tempo in a saved record"
key Tab; wait_for "-->TB808-3"
key a; wait_for "TB808-3  8: "
sleep 0.3
screen | grep -qE 'TB808-3  8: [.*]' || fail "step 0 of TB808-3 is not a hit"
key F2; wait_for "Entrez le nom du fichier svp : "
key -l "kick.sta"; key Enter
wait_for "-->TB808-3"
[ "$(stat -c %s "$work/kick.sta" 2>/dev/null)" = 1216 ] || fail "kick.sta is not a 1216-byte record"
key a; sleep 0.4
screen | grep -qE 'TB808-3  8: [.*]' && fail "step 0 still a hit after a second a"
key F1; wait_for "Entrez le nom du fichier svp : "
screen | grep -qx "kick.sta" || fail "the listing does not show kick.sta"
key -l "kick.sta"; key Enter
wait_for "-->TB808-3"; sleep 0.4
screen | grep -qE 'TB808-3  8: [.*]' || fail "loading kick.sta did not bring the hit back"
key l; sleep 0.4
key F2; wait_for "Entrez le nom du fichier svp : "
key -l "tempo"; key Enter
wait_for "-->TB808-3"
note_dur=$(python3 -c "import struct; print('%.2f' % struct.unpack_from('<f', open('$work/tempo','rb').read(), 104)[0])")
[ "$note_dur" = 4936.57 ] || fail "NoteDur after l is $note_dur, not 4936.57"

echo "-- no file replaced by surprise: Ctrl-D, a cut name, a record, a foreign file"
cp "$work/kick.sta" "$work/notes"; before=$(md5sum <"$work/notes")
echo "not a record" >"$work/letter.txt"
key F2; wait_for "Entrez le nom du fichier svp : "
key -l "not"; key C-d  # part of a name, then Ctrl-D once: back out
wait_for "-->TB808-3"
[ -e "$work/not" ] && fail "Ctrl-D after part of a name saved it"
key F2; wait_for "Entrez le nom du fichier svp : "
key -l "notes for-tomorrow.sta"; key Enter
wait_for "The name was cut at the first blank or 79 characters: save as [notes]? (y/n)"
key n; key Enter
wait_for "-->TB808-3"
[ "$(md5sum <"$work/notes")" = "$before" ] || fail "a cut name replaced another file"
key F2; wait_for "Entrez le nom du fichier svp : "
key -l "notes"; key Enter
wait_for "[notes] exists (a TB808 state record (synthterm)). Replace it? (y/n)"
key Enter
wait_for "-->TB808-3"
[ "$(md5sum <"$work/notes")" = "$before" ] || fail "an unanswered replace question replaced the record"
key F2; wait_for "Entrez le nom du fichier svp : "
key -l "letter.txt"; key Enter
wait_for "[letter.txt] is a text file of 13 bytes, not a state or rack record: left as it is"
key Enter
wait_for "-->TB808-3"
[ "$(cat "$work/letter.txt")" = "not a record" ] || fail "a foreign file was replaced"

echo "-- x quits with status 0 and the terminal back in line mode"
quit_x; wait_for "EXIT=0"; wait_for "MODE=icanon"

echo "-- Ctrl-C restores the terminal"
start_synthterm 4 1 NoSound || exit 1
# The shell drops the rest of a command line that SIGINT ended: ask it again.
key C-c; sleep 0.3; key "$after_exit" Enter
wait_for "EXIT=130"; wait_for "MODE=icanon"

echo "-- sound through ALSA into PulseAudio"
start_pulse_server "$work/xdg" || { fail "cannot start pulseaudio"; exit 1; }
parecord --device=nullsink.monitor --latency-msec=20 --file-format=wav "$work/rec.wav" &
rec_pid=$!
sleep 1
start_synthterm 3 1 Alsa || exit 1
# One Tab at a time: Tabs sent at once look like a held key.
for who in TB808-2 TB303-1 TB303-0 OSC-4; do key Tab; wait_for "-->$who"; done
key 0; wait_for "[PWR [*]"
sleep 2
quit_x; wait_for "EXIT=0"
kill "$rec_pid"; wait "$rec_pid" 2>/dev/null; rec_pid=""
rms=$(sox "$work/rec.wav" -n remix 1 stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
echo "recording RMS amplitude: $rms"
python3 -c "import sys; sys.exit(0 if float('${rms:-0}') > 0.01 else 1)" || fail "the recording is silent"

[ $fails = 0 ] && echo "synthterm end to end: all checks passed"
exit $((fails > 0))

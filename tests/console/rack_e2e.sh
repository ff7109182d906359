#!/usr/bin/env bash
# synthterm's rack files and recovery rack in a real terminal (tmux): F4 saves the rack,
# F3 loads it back (every instrument and the tempo); files of the other program, cut,
# random, a directory and a pipe are refused and change nothing; after kill -9 the next
# start offers the kept rack and restores it on "r" (or at once with --restore); a quit
# with unsaved changes says where they are; a quit after saving leaves nothing behind.
set -uo pipefail
run=$SYNTH_BUILD/run/synthterm
rackpy="$(dirname "$0")/../lib/rack_file.py"
work=$(mktemp -d)
sock=synthterm-rack-$$
export XDG_STATE_HOME=$work/state
sd=$XDG_STATE_HOME/synthrack
kept_racks() { ls "$sd"/synthterm-[0-9]*.rack 2>/dev/null; }  # one per copy that kept one
has_kept() { [ -n "$(kept_racks)" ]; }
none_kept() { [ -z "$(kept_racks)" ]; }
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
source "$(dirname "$0")/../lib/tmux_session.sh"

after_exit="echo EXIT=\$?"
start() {  # start [OPTIONS...]: synthterm on NoSound
    key "clear; $run --output nosound $*; $after_exit" Enter
}
powered() { wait_for "[PWR [*] VOLUME[$1]]" "${2:-10}"; }
# rack_open F3|F4 [unsaved]: opens the rack dialogue once the last one has gone, answers
# the question F3 asks over unsaved changes, and waits for the dialogue's own title (the
# prompt line alone could be the last one's).
rack_open() {
    local title="LOAD THE RACK ("
    [ "$1" = F4 ] && title="SAVE THE RACK ("
    wait_gone "Rack file name: " || return 1
    key "$1"
    if [ "${2:-}" = unsaved ]; then
        wait_for "Press y to load another rack over them" || return 1
        key y
    fi
    wait_for "$title" && wait_for "Rack file name: "
}
# rack_key F3|F4 NAME [unsaved]: types NAME into that dialogue.
rack_key() {
    rack_open "$1" "${3:-}" || return 1
    key -l "$2"; key Enter
}
# rack_says FILE FIELD VALUE: waits until FILE exists and rack_file.py reads VALUE in it.
rack_says() { [ "$(python3 "$rackpy" "$2" "$work/$1" 2>&1)" = "$3" ]; }

tm new-session -d -s s -x 250 -y 50 "cd '$work' && exec bash --norc --noprofile"
tm set-option -t s remain-on-exit on >/dev/null

echo "-- F4 saves the rack, F3 loads it back with the tempo"
start; wait_for "Nbr channel 5" 15 || exit 1
wait_for "-->TB808-3"
key 0; powered 0.50
key b; powered 0.51
# One tempo key at a time: keys sent at once look like a held key.
for bpm in 133.99 134.97 136.00; do key l; wait_for "Tempo $bpm BPM"; done
rack_key F4 song.rack; wait_for "-->TB808-3"
wait_until 10 rack_says song.rack tempo 136 || fail "song.rack's tempo is not 136: $(python3 "$rackpy" tempo "$work/song.rack" 2>&1)"
rack_says song.rack program synthterm || fail "song.rack does not say synthterm"
key n; key n; key 0; key m
wait_gone "[PWR [*]" || fail "the power switch did not go off"
rack_open F3 unsaved  # the changes since the save
screen | grep -qx "song.rack" || fail "the listing does not show song.rack"
key -l song.rack; key Enter
powered 0.51
rack_key F4 again.rack; wait_for "-->TB808-3"
wait_until 10 rack_says again.rack tempo 136 ||
    fail "the tempo did not come back with the rack: $(python3 "$rackpy" tempo "$work/again.rack" 2>&1)"

echo "-- refusals change nothing"
python3 "$rackpy" spoil other "$work/song.rack" "$work/other.rack"
python3 "$rackpy" spoil cut "$work/song.rack" "$work/cut.rack"
python3 "$rackpy" spoil noise "$work/song.rack" "$work/noise.rack"
mkdir "$work/dir.rack"; mkfifo "$work/fifo.rack"
key b; powered 0.52
for bad in "other.rack:it is a rack of synthdesk, not of synthterm" "cut.rack:it is truncated" \
           "noise.rack:it is not a rack file" "dir.rack:Cannot open dir.rack" "fifo.rack:not a regular file"; do
    rack_key F3 "${bad%%:*}" unsaved
    wait_for "${bad#*:}" && wait_for "The rack is unchanged."
    key Enter; wait_for "-->TB808-3"
    powered 0.52 1
done

echo "-- kill -9: the next start restores the kept rack on r"
wait_until 10 has_kept || fail "no recovery rack after a change"
pid=$(pgrep -P "$(tm display -p -t s '#{pane_pid}')" -x synthterm)
kill -9 "$pid"; wait_for "EXIT=137"
start; wait_for "Unsaved changes of an earlier run of synthterm are kept in" 15
key r; wait_for "The unsaved rack of the last run is restored."
powered 0.52

echo "-- x with unsaved changes asks, saying where they are kept; the second x quits"
key x; wait_for "Unsaved changes are kept in $sd/synthterm-"
key x; wait_for "EXIT=0"
[ -n "$(kept_racks)" ] || fail "the recovery rack is gone after a quit with unsaved changes"

echo "-- --restore restores without asking; a saved rack leaves nothing to restore"
start --restore; wait_for "The unsaved rack of the last run is restored." 15
powered 0.52
rack_key F4 song2.rack; wait_for "-->TB808-3"
wait_until 10 none_kept || fail "the recovery rack outlived a rack save"
quit_x; wait_for "EXIT=0"
screen | tail -n 3 | grep -qF "Unsaved changes" && fail "a quit after saving speaks of unsaved changes"
[ -n "$(kept_racks)" ] && fail "a recovery rack is left after a quit after saving"

echo "-- declining puts the kept rack aside"
start; wait_for "Nbr channel 5" 15
screen | grep -qF "Unsaved changes of an earlier run" && fail "a clean quit left something to restore"
key 0; powered 0.50
quit_x; wait_for "EXIT=0"
start; wait_for "Press r to restore them" 15
key n; wait_for "The kept rack was moved to $sd/synthterm-declined-"
screen | grep -qF "[PWR [*]" && fail "the declined rack was restored"
quit_x; wait_for "EXIT=0"
[ "$(ls "$sd"/synthterm-declined-*.rack | wc -l)" = 1 ] || fail "the declined rack is gone"

echo "-- pan and swing: the keys, the status, and the rack file keeping them"
start; wait_for "Nbr channel 5" 15
screen | grep -qF "PAN [" && fail "a rack at its defaults shows a pan line"
key F12; wait_for "PAN [R5] SWING [50 %]"
key F12; wait_for "PAN [R10] SWING [50 %]"
key -l '|'; wait_for "PAN [R10] SWING [54 %]"
key -l '`'; wait_for "BPM swing 54 %"
key -l '`'; wait_for "BPM swing 58 %"
rack_key F4 mix.rack; wait_for "-->TB808-3"
wait_until 10 rack_says mix.rack swing 58 || fail "mix.rack's swing: $(python3 "$rackpy" swing "$work/mix.rack" 2>&1)"
[ "$(python3 "$rackpy" field "$work/mix.rack" 3 Pan)" = 10 ] || fail "mix.rack does not keep TB808-3's pan"
[ "$(python3 "$rackpy" field "$work/mix.rack" 3 Swing)" = 54 ] || fail "mix.rack does not keep TB808-3's swing"
key -l '`'; wait_for "BPM swing 62 %"
key F11; wait_for "PAN [R5] SWING [54 %]"
rack_key F3 mix.rack unsaved; wait_for "BPM swing 58 %"
wait_for "PAN [R10] SWING [54 %]"
quit_x; wait_for "EXIT=0"

[ $fails = 0 ] && echo "synthterm racks end to end: all checks passed"
exit $((fails > 0))

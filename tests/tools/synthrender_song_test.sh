#!/usr/bin/env bash
# synthrender --song: a rack file renders as --rack renders the same records at the same
# tempo, in the generation of the program that saved it, mix and stems (the records are
# saved at the rack's tempo: a song's steps follow its tempo, not the records'); a damaged file,
# a directory or a pipe is refused in one line with status 2 and nothing written.
set -uo pipefail
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/../lib/patience.sh"  # limits that only call a failure
rackpy="python3 $(dirname "$0")/../lib/rack_file.py"
frames=44100

#          generation program   instruments
racks=("term  synthterm TB303-0 TB303-1 TB808-2 TB808-3 OSC-4"
       "desk  synthdesk TB808-0 TB303-1 OSC-2 TB303-3 TB808-4")
for rack in "${racks[@]}"; do
    set -- $rack
    gen=$1 program=$2; shift 2
    flag=""; [ "$gen" = desk ] && flag=--desk
    dir=$work/$gen; mkdir -p "$dir"
    states=(); members=()
    for m in "$@"; do
        "$render" --kind "${m%-*}" $flag --bpm 151 --frames 0 --set Power=1 --set "Volume=0.8${m#*-}" \
            -o "$dir/x.wav" --save "$dir/$m.sta" || fail "$gen: $m record"
        states+=(--state "$m=$dir/$m.sta"); members+=("$m=$dir/$m.sta")
    done
    $rackpy build "$program" 151 "$dir/song.rack" "${members[@]}"
    "$render" --rack $flag --bpm 151 --frames $frames "${states[@]}" --stems "$dir/want" -o "$dir/want.wav" \
        || fail "$gen: rack with states"
    "$render" --song "$dir/song.rack" --frames $frames --stems "$dir/got" -o "$dir/got.wav" \
        || fail "$gen: song"
    cmp -s "$dir/want.wav" "$dir/got.wav" || fail "$gen: the song's mix differs from the rack's"
    for m in "$@"; do
        cmp -s "$dir/want/$m.wav" "$dir/got/$m.wav" || fail "$gen: stem $m differs"
    done
done

# A song renders from its first bar whenever its records were saved (the steps stood
# elsewhere at each save), and its MIDI export carries the rack's tempo.
onset() {  # first frame of FILE.wav with sound
    python3 -c 'import sys, wave, array
w = wave.open(sys.argv[1]); a = array.array("h", w.readframes(w.getnframes()))
print(next((i // 2 for i, v in enumerate(a) if v), -1))' "$1"
}
dir=$work/saves; mkdir -p "$dir"
for at in 0 7000 20000; do
    members=()
    for m in TB303-0 TB303-1 TB808-2 TB808-3 OSC-4; do
        hit=(); [ "${m%-*}" = TB808 ] && hit=(--set 'Hits[0]=1')  # a kick on the bar line
        "$render" --kind "${m%-*}" --bpm 128 --frames $at --set Power=1 "${hit[@]}" -o "$dir/x.wav" \
            --save "$dir/$m-$at.sta" || fail "record $m at $at"
        members+=("$m=$dir/$m-$at.sta")
    done
    $rackpy build synthterm 128 "$dir/song-$at.rack" "${members[@]}"
    "$render" --song "$dir/song-$at.rack" --frames 30000 --stems "$dir/stems-$at" -o "$dir/$at.wav" \
        || fail "song saved at frame $at"
    kick=$(onset "$dir/stems-$at/TB808-2.wav")
    [ "$kick" -ge 0 ] && [ "$kick" -lt 10 ] || fail "saved at frame $at, the first kick is at frame $kick"
done
# Its whole length by default (one bar of 16-step patterns: 16 steps of 5168 frames at 128
# BPM), --bars N to choose.
frames_of() { python3 -c 'import sys, wave; print(wave.open(sys.argv[1]).getnframes())' "$1"; }
"$render" --song "$dir/song-0.rack" -o "$dir/whole.wav" || fail "a whole song"
[ "$(frames_of "$dir/whole.wav")" = 82688 ] || fail "the whole song is $(frames_of "$dir/whole.wav") frames"
"$render" --song "$dir/song-0.rack" --bars 3 -o "$dir/bars.wav" || fail "three bars"
[ "$(frames_of "$dir/bars.wav")" = 248064 ] || fail "three bars are $(frames_of "$dir/bars.wav") frames"
"$render" --song "$dir/song-0.rack" --midi "$dir/song.mid" || fail "song to MIDI"
bpm=$(python3 -c 'import sys
d = open(sys.argv[1], "rb").read(); i = d.find(b"\xff\x51\x03")
print(round(60e6 / int.from_bytes(d[i + 3:i + 6], "big")) if i >= 0 else "none")' "$dir/song.mid")
[ "$bpm" = 128 ] || fail "the song's MIDI file is at $bpm BPM, not 128"

# Bad songs: one line on stderr naming the fault, status 2, no file written.
bad() {
    local what=$1 said=$2; shift 2
    rm -rf "$work/bad.wav"
    timeout "$(patience 10)" "$render" "$@" -o "$work/bad.wav" 2>"$work/err"
    local status=$?
    [ $status = 2 ] || fail "$what: status $status"
    [ -e "$work/bad.wav" ] && fail "$what: output written"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "$what: stderr '$(cat "$work/err")'"
    grep -qF -- "$said" "$work/err" || fail "$what: stderr '$(cat "$work/err")', not '$said'"
}
$rackpy spoil cut "$work/term/song.rack" "$work/cut.rack"
$rackpy spoil noise "$work/term/song.rack" "$work/noise.rack"
mkdir "$work/dir.rack"; mkfifo "$work/fifo.rack"
bad "truncated" "Cannot load $work/cut.rack: it is truncated" --song "$work/cut.rack"
bad "random bytes" "it is not a rack file" --song "$work/noise.rack"
bad "a directory" "Cannot open $work/dir.rack" --song "$work/dir.rack"
bad "a pipe" "Cannot open $work/fifo.rack: not a regular file" --song "$work/fifo.rack"
bad "no such file" "Cannot open $work/missing.rack" --song "$work/missing.rack"
bad "song and desk" "no --desk" --song "$work/term/song.rack" --desk
bad "song and bpm" "no --bpm" --song "$work/term/song.rack" --bpm 120
bad "song and rack" "no --kind or --rack" --song "$work/term/song.rack" --rack
bad "bars and frames" "--bars or --frames, not both" --song "$work/term/song.rack" --bars 2 --frames 10
bad "bars of one kind" "--bars: with --rack or --song" --kind TB303 --bars 2

finish "synthrender --song"

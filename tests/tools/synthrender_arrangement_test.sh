#!/usr/bin/env bash
# synthrender --song with an arrangement: a song of three sections (bank slots, silences,
# a section at a tempo of its own) rendered from its rack file equals, sample for sample,
# its three sections rendered one after the other, each from a rack of its own; --bars
# cuts it; its MIDI export, read back with mido, has every track over the same bars and
# the song's tempo map, rests as rests, each slot's own accents, velocities and length.
set -uo pipefail
source "$(dirname "$0")/common.sh"
rackpy="python3 $(dirname "$0")/../lib/rack_file.py"
dir=$work

members=()
for m in TB303-0 TB303-1 TB808-2 TB808-3 OSC-4; do
    hit=(); [ "${m%-*}" = TB808 ] && hit=(--set 'Hits[0]=1' --set 'Hits[8]=1')
    "$render" --kind "${m%-*}" --bpm 128 --frames 0 --set Power=1 "${hit[@]}" -o "$dir/x.wav" \
        --save "$dir/$m.sta" || fail "record $m"
    members+=("$m=$dir/$m.sta")
done
$rackpy build synthterm 128 "$dir/base.rack" "${members[@]}"

# Slot 1 of TB303-0: a line with rests; of TB808-2: a kick on every other step.
line='[110.0, 0.0, 220.0, 0.0, 165.0, 0.0, 0.0, 330.0, 110.0, 0.0, 220.0, 0.0, 165.0, 0.0, 0.0, 330.0]'
kicks='[1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0]'
# TB303-0's slot 1 is 8 steps long, its first accented; TB808-2's 16, its first kick accented,
# its third soft.
steps='"steps": {"0": {"1": [8, [1]]}, "2": {"1": [16, [1, 0, 0, 0, 2]]}}'
banks="\"banks\": {\"0\": {\"1\": $line}, \"2\": {\"1\": $kicks}}, $steps"
A='[2, 0, [0, 0, 0, 0, 0]]'
B='[1, 140, [1, -1, 1, 0, -1]]'
C='[1, 0, [0, 0, 1, -1, 0]]'
$rackpy song "$dir/base.rack" "$dir/song.rack" "{\"sections\": [$A, $B, $C], $banks}"
for s in A B C; do
    $rackpy song "$dir/base.rack" "$dir/loop$s.rack" "{\"sections\": [${!s}], $banks}"
    "$render" --song "$dir/loop$s.rack" --stems "$dir/loop$s" -o "$dir/loop$s.wav" \
        || fail "section $s alone"
done
"$render" --song "$dir/song.rack" --stems "$dir/song" -o "$dir/song.wav" || fail "the song"

# The song's frames are the sections' frames one after the other: the mix and every stem.
joined() {  # WANT PARTS...: the frames of the parts, joined, equal WANT's
    python3 -c 'import sys, wave
frames = lambda p: wave.open(p).readframes(wave.open(p).getnframes())
want = frames(sys.argv[1]); got = b"".join(frames(p) for p in sys.argv[2:])
sys.exit(0 if want == got and len(want) > 0 else 1)' "$@"
}
joined "$dir/song.wav" "$dir/loopA.wav" "$dir/loopB.wav" "$dir/loopC.wav" \
    || fail "the song's mix is not its sections' mixes one after the other"
for m in TB303-0 TB303-1 TB808-2 TB808-3 OSC-4; do
    joined "$dir/song/$m.wav" "$dir/loopA/$m.wav" "$dir/loopB/$m.wav" "$dir/loopC/$m.wav" \
        || fail "stem $m is not its sections' stems one after the other"
done
# Bars at 128 BPM: 16 steps of 5168 frames; at 140: 16 of 4726.
frames_of() { python3 -c 'import sys, wave; print(wave.open(sys.argv[1]).getnframes())' "$1"; }
[ "$(frames_of "$dir/song.wav")" = $((3 * 82688 + 75616)) ] \
    || fail "the song is $(frames_of "$dir/song.wav") frames"
"$render" --song "$dir/song.rack" --bars 1 -o "$dir/bar.wav" || fail "--bars 1"
[ "$(frames_of "$dir/bar.wav")" = 82688 ] || fail "one bar is $(frames_of "$dir/bar.wav") frames"

# The MIDI export: a tempo track and five tracks of 4 bars (96 ticks a quarter), 128 BPM
# with section B's 140 from bar 3 to bar 4; TB303-0 in section B plays its line's notes
# only, and the silenced TB303-1 nothing there.
"$render" --song "$dir/song.rack" --midi "$dir/song.mid" || fail "song to MIDI"
mido=/usr/bin/python3 # Debian's python3-mido is for Debian's interpreter
$mido - "$dir/song.mid" <<'PY' || fail "the song's MIDI file"
import sys, mido
f = mido.MidiFile(sys.argv[1])
assert f.ticks_per_beat == 96, f.ticks_per_beat
tempos, t = [], 0
for m in f.tracks[0]:
    t += m.time
    if m.type == "set_tempo":
        tempos.append((t, round(mido.tempo2bpm(m.tempo))))
assert tempos == [(0, 128), (768, 140), (1152, 128)], tempos
lengths = [sum(m.time for m in track) for track in f.tracks[1:]]
assert len(lengths) == 5 and set(lengths) == {4 * 16 * 24}, lengths
def notes(track, start, end, velocity=False):
    t, out = 0, []
    for m in track:
        t += m.time
        if m.type == "note_on" and m.velocity > 0 and start <= t < end:
            out.append((t, m.velocity) if velocity else t)
    return out
assert len(notes(f.tracks[1], 768, 1152)) == 8, notes(f.tracks[1], 768, 1152)
assert notes(f.tracks[2], 768, 1152) == [], "a silent section plays nothing"
assert len(notes(f.tracks[3], 768, 1152)) == 8, "the kicks of slot 1"
# Slot 1's own data: TB303-0's 8 steps twice in the bar, each round's first note accented;
# TB808-2's first kick accented, its third soft.
bass = notes(f.tracks[1], 768, 1152, True)
assert [v for _, v in bass] == [127, 100, 100, 100] * 2, bass
assert [t for t, _ in bass] == [768, 816, 864, 936, 960, 1008, 1056, 1128], bass
kick = notes(f.tracks[3], 768, 1152, True)
assert [v for _, v in kick] == [127, 100, 48, 100, 100, 100, 100, 100], kick
PY

finish "synthrender --song with an arrangement"

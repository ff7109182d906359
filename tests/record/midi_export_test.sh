#!/usr/bin/env bash
# The lines taken to a DAW: synthrender --midi and synthterm's F10 write Standard MIDI
# Files (type 1) that a third-party reader, python3-mido, reads back with the tempo, one
# track per instrument on its channel (id + 1), the notes at their nearest semitone, drum
# hits as notes, the rounds asked for; notes off their semitone are listed on stderr.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
run=$SYNTH_BUILD/run
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
sock=midi$$
source "$SYNTH_SOURCE/tests/lib/tmux_session.sh"
work=$(mktemp -d)
# A recovery rack of this test's own: none kept by another run is offered at start.
export XDG_STATE_HOME=$work/state
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
mido=/usr/bin/python3   # Debian's python3-mido is for Debian's interpreter

# One bass line: 440 Hz is A4 (69), 466.16 Hz B-flat (70, -0.01 cents), 450 Hz is A4 +39
# cents (listed), 30000 Hz has no MIDI note (listed, left out); two rounds of 4 steps.
"$run/synthrender" --kind TB303 --desk --bpm 120 --set Pattern_Size=4 \
    --set 'Patterns[0][0]=440' --set 'Patterns[0][1]=466.16' --set 'Patterns[0][2]=450' \
    --set 'Patterns[0][3]=30000' --midi "$work/bass.mid" --rounds 2 2>"$work/err" || fail "bass render"
grep -q "TB303-0 round 1 step 2: 450.00 Hz is note 69 +39 cents" "$work/err" || fail "450 Hz not listed: $(cat "$work/err")"
grep -q "TB303-0 round 1 step 3: 30000.00 Hz has no MIDI note" "$work/err" || fail "30 kHz not listed: $(cat "$work/err")"
grep -q "step 0\|step 1" "$work/err" && fail "a note on its semitone was listed: $(cat "$work/err")"
$mido - "$work/bass.mid" <<'PY' || fail "bass.mid as mido reads it"
import sys, mido
m = mido.MidiFile(sys.argv[1])
assert m.type == 1 and len(m.tracks) == 2 and m.ticks_per_beat == 96, (m.type, len(m.tracks))
tempos = [x.tempo for x in m.tracks[0] if x.type == "set_tempo"]
assert tempos == [500000], tempos
assert m.tracks[1].name == "TB303-0", m.tracks[1].name
t, ons = 0, []
for x in m.tracks[1]:
    t += x.time
    if x.type == "note_on" and x.velocity > 0:
        ons.append((t, x.note, x.channel))
assert ons == [(0, 69, 0), (24, 70, 0), (48, 69, 0), (96, 69, 0), (120, 70, 0), (144, 69, 0)], ons
PY

# A rest (0 Hz) is a rest: no note, and nothing listed.
"$run/synthrender" --kind TB303 --desk --bpm 120 --set Pattern_Size=2 --set 'Patterns[0][0]=440' \
    --set 'Patterns[0][1]=0' --midi "$work/rest.mid" --rounds 2 2>"$work/err" || fail "rest render"
[ -s "$work/err" ] && fail "a rest was listed: $(cat "$work/err")"
$mido - "$work/rest.mid" <<'PY' || fail "rest.mid as mido reads it"
import sys, mido
m = mido.MidiFile(sys.argv[1])
t, ons = 0, []
for x in m.tracks[1]:
    t += x.time
    if x.type == "note_on" and x.velocity > 0:
        ons.append((t, x.note))
assert ons == [(0, 69), (48, 69)], ons
PY

# A bass line's gestures: an accent is velocity 127 (100 otherwise), a slide overlaps the
# next note by half a step (legato), a tie lengthens the note before it by a step and plays
# no note of its own; the last note is cut where the line ends.
# Steps: A4 accented and sliding, B-flat4, A3 sliding into a tie, A3 tied.
"$run/synthrender" --kind TB303 --desk --bpm 120 --set Pattern_Size=4 \
    --set 'Patterns[0][0]=440' --set 'Patterns[0][1]=466.16' --set 'Patterns[0][2]=220' \
    --set 'Patterns[0][3]=330' --set 'Step_Attrs[0][0]=3' --set 'Step_Attrs[0][2]=2' \
    --set 'Step_Attrs[0][3]=4' --midi "$work/gestures.mid" --rounds 2 2>"$work/err" ||
    fail "gestures render"
$mido - "$work/gestures.mid" <<'PY' || fail "gestures.mid as mido reads it"
import sys, mido
m = mido.MidiFile(sys.argv[1])
t, notes, open_at = 0, [], {}
for x in m.tracks[1]:
    t += x.time
    if x.type == "note_on" and x.velocity > 0:
        open_at[x.note] = (t, x.velocity)
    elif x.type in ("note_off", "note_on"):
        start, velocity = open_at.pop(x.note)
        notes.append((start, t - start, x.note, velocity))
notes.sort()
want = [(0, 36, 69, 127), (24, 24, 70, 100), (48, 48, 57, 100),
        (96, 36, 69, 127), (120, 24, 70, 100), (144, 48, 57, 100)]
assert notes == want, notes
PY

# Drum hits become notes of key 36 on their step.
"$run/synthrender" --kind TB808 --set 'Hits[0]=1' --set 'Hits[5]=1' --set Pattern_Size=8 \
    --midi "$work/drums.mid" || fail "drum render"
$mido - "$work/drums.mid" <<'PY' || fail "drums.mid as mido reads it"
import sys, mido
m = mido.MidiFile(sys.argv[1])
t, ons = 0, []
for x in m.tracks[1]:
    t += x.time
    if x.type == "note_on" and x.velocity > 0:
        ons.append((t, x.note))
assert ons == [(0, 36), (120, 36)], ons
PY

# Swing is placed on the notes' times: at 66 % the pair's 48 ticks are 32 + 16, so every
# second sixteenth begins 8 ticks late and the line stays 16 steps of 24 ticks long.
"$run/synthrender" --kind TB808 --set Pattern_Size=4 --set 'Hits[0]=1' --set 'Hits[1]=1' \
    --set 'Hits[2]=1' --set 'Hits[3]=1' --set Swing=66 --midi "$work/swing.mid" --rounds 4 \
    2>"$work/err" || fail "swung drum render: $(cat "$work/err")"
$mido - "$work/swing.mid" <<'PY' || fail "swing.mid as mido reads it"
import sys, mido
m = mido.MidiFile(sys.argv[1])
t, ons, offs = 0, [], []
for x in m.tracks[1]:
    t += x.time
    if x.type == "note_on" and x.velocity > 0:
        ons.append(t)
    elif x.type == "note_off" or (x.type == "note_on" and x.velocity == 0):
        offs.append(t)
assert ons == [p * 48 + (0 if k == 0 else 32) for p in range(8) for k in (0, 1)], ons
assert offs == [p * 48 + (32 if k == 0 else 48) for p in range(8) for k in (0, 1)], offs
assert sum(x.time for x in m.tracks[1]) == 16 * 24
PY

# A drum's velocities: accent, plain and soft hits at their MIDI velocities, a silent hit
# left out, over a whole bar of 16 steps in each program.
for gen in term desk; do
    if [ $gen = desk ]; then flag=--desk; h='Patterns[0]'; v='Velocities[0]'; else flag=; h=Hits; v=Velocities; fi
    "$run/synthrender" --kind TB808 $flag --set Pattern_Size=16 --set "$h[0]=1" --set "$h[4]=1" \
        --set "$h[8]=1" --set "$h[12]=1" --set "$h[15]=1" --set "$v[0]=1" --set "$v[8]=2" \
        --set "$v[12]=3" --midi "$work/velo_$gen.mid" || fail "$gen velocity render"
    $mido - "$work/velo_$gen.mid" <<'PY' || fail "velo_$gen.mid as mido reads it"
import sys, mido
m = mido.MidiFile(sys.argv[1])
t, ons = 0, []
for x in m.tracks[1]:
    t += x.time
    if x.type == "note_on" and x.velocity > 0:
        ons.append((t, x.note, x.velocity))
assert ons == [(0, 36, 127), (96, 36, 100), (192, 36, 48), (360, 36, 100)], ons
PY
done

# The whole rack of each program: one track per instrument, in id order, on channel id + 1.
for gen in term desk; do
    flag=""; [ $gen = desk ] && flag=--desk
    "$run/synthrender" --rack $flag --bpm 133 --midi "$work/$gen.mid" --rounds 3 -o "$work/$gen.wav" 2>/dev/null ||
        fail "$gen rack render"
    [ -s "$work/$gen.wav" ] || fail "$gen: -o with --midi wrote no WAV"
    $mido - "$work/$gen.mid" $gen <<'PY' || fail "$gen.mid as mido reads it"
import sys, mido
m = mido.MidiFile(sys.argv[1])
names = {"term": ["TB303-0", "TB303-1", "TB808-2", "TB808-3", "OSC-4"],
         "desk": ["TB808-0", "TB303-1", "OSC-2", "TB303-3", "TB808-4"]}[sys.argv[2]]
assert [t.name for t in m.tracks[1:]] == names, [t.name for t in m.tracks]
assert [x.tempo for x in m.tracks[0] if x.type == "set_tempo"] == [round(60e6 / 133 - 0.5)]
for i, t in enumerate(m.tracks[1:]):
    channels = {x.channel for x in t if x.type == "note_on"}
    assert channels <= {i}, (t.name, channels)
    if t.name.startswith("TB303"):  # 16 steps, every one a note, three rounds
        assert sum(x.type == "note_on" for x in t) == 48, t.name
# Every track over the same bars: three rounds of the longest pattern (16 steps of 24 ticks).
lengths = {t.name: sum(x.time for x in t) for t in m.tracks[1:]}
assert set(lengths.values()) == {3 * 16 * 24}, lengths
PY
done

# F10 in synthterm: a new rack-*.mid of the live rack.
tm new-session -d -s s -x 120 -y 60 "cd '$work' && exec '$run/synthterm' --output nosound 2>/dev/null"
wait_for "Nbr channel 5" 20 || fail "synthterm did not start"
key F10
wait_for "MIDI file rack-" 10 || fail "F10 wrote nothing"
quit_x
session_gone() { ! tm has-session -t s 2>/dev/null; }
wait_until 10 session_gone || fail "x did not end synthterm"
mids=("$work"/rack-*.mid)
[ -f "${mids[0]}" ] || fail "no rack-*.mid after F10"
$mido -c 'import sys, mido; m = mido.MidiFile(sys.argv[1]); assert len(m.tracks) == 6 and m.type == 1' "${mids[0]}" ||
    fail "F10's file is not a type 1 file of six tracks"

[ $fails = 0 ] && echo "midi_export: all checks passed"
exit $((fails > 0))

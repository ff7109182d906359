#!/usr/bin/env bash
# synthrender --song with recorded knob moves: a song of two one-bar sections whose second
# holds a filter sweep on TB303-0 (1200 Hz at its start, 600 Hz from its fifth sixteenth,
# 300 Hz from its ninth). Rendered, everything before the first move is the same sample for
# sample as the song without the lane, and TB303-0 changes by the end of the step after it
# (the cut-off is where each step's filter sweep starts); the other stems do not change. Its MIDI export, read back with mido, has
# the sweep as Control Change 74 (the cut-off's controller) at the ticks of its moves.
set -uo pipefail
source "$(dirname "$0")/common.sh"
rackpy="python3 $(dirname "$0")/../lib/rack_file.py"
dir=$work

members=()
for m in TB303-0 TB303-1 TB808-2 TB808-3 OSC-4; do
    extra=(); [ "$m" = TB303-0 ] && extra=(--set Filter=1)
    "$render" --kind "${m%-*}" --bpm 128 --frames 0 --set Power=1 "${extra[@]}" -o "$dir/x.wav" \
        --save "$dir/$m.sta" || fail "record $m"
    members+=("$m=$dir/$m.sta")
done
$rackpy build synthterm 128 "$dir/base.rack" "${members[@]}"
A='[1, 0, [0, 0, 0, 0, 0]]'
$rackpy song "$dir/base.rack" "$dir/plain.rack" "{\"sections\": [$A, $A]}"
$rackpy lanes "$dir/plain.rack" "$dir/sweep.rack" \
    '[[1, 0, "Filter_HiCutOff", [[0, 1200.0], [1024, 600.0], [2048, 300.0]]]]'
for r in plain sweep; do
    "$render" --song "$dir/$r.rack" --stems "$dir/$r" -o "$dir/$r.wav" || fail "render $r"
done

# At 128 BPM a step is 5168 frames, a bar 82688: the sweep's first move is at 103360.
/usr/bin/python3 - "$dir" <<'PY' || fail "the sweep in the render"
import sys, wave
d = sys.argv[1]
def frames(path):
    w = wave.open(path)
    raw = w.readframes(w.getnframes())
    return [int.from_bytes(raw[i:i + 2], "little", signed=True) for i in range(0, len(raw), 4)]
plain, sweep = frames(d + "/plain/TB303-0.wav"), frames(d + "/sweep/TB303-0.wav")
assert len(plain) == len(sweep) == 2 * 82688, (len(plain), len(sweep))
first = next((i for i in range(len(plain)) if plain[i] != sweep[i]), None)
assert first is not None, "the lane changed nothing"
assert 103360 <= first < 103360 + 2 * 5168, first
for m in ["TB303-1", "TB808-2", "TB808-3", "OSC-4"]:
    assert frames(d + "/plain/%s.wav" % m) == frames(d + "/sweep/%s.wav" % m), m
print("note first frame changed by the sweep:", first)
PY

"$render" --song "$dir/sweep.rack" --midi "$dir/sweep.mid" || fail "song to MIDI"
/usr/bin/python3 - "$dir/sweep.mid" <<'PY' || fail "the sweep as Control Change"
import sys, mido
f = mido.MidiFile(sys.argv[1])
t, cc = 0, []
for m in f.tracks[1]:
    t += m.time
    if m.type == "control_change":
        cc.append((t, m.channel, m.control, m.value))
# Section B from tick 384 (a bar of 16 sixteenths of 24 ticks); 0..18000 Hz on 0..127.
assert cc == [(384, 0, 74, 8), (480, 0, 74, 4), (576, 0, 74, 2)], cc
assert all(m.type != "control_change" for tr in f.tracks[2:] for m in tr)
PY
finish synthrender_automation

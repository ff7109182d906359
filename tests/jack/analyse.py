#!/usr/bin/env python3
"""Measures recordings of the rack's JACK ports (raw 32-bit floats, one channel).

  analyse.py steps FILE FROM TO     median frames between drum onsets in [FROM, TO)
  analyse.py onsets FILE FROM TO    the onset frames in [FROM, TO), one a line
  analyse.py rms FILE FROM TO       RMS level of [FROM, TO)
  analyse.py freq FILE FROM TO      frequency (Hz at RATE) from the zero crossings: the
                                    median of 2048-frame windows, so the few windows a
                                    step boundary cuts do not count
  analyse.py first FILE FROM TO     the first onset frame in [FROM, TO), 0 if none
  analyse.py clip FILE FROM TO      "PEAK CLIPPED SAMPLES": the peak in dBFS, the samples at
                                    full scale (the 16-bit mix saturated) and the count
  analyse.py pulses DUMP            median frames between clock pulses in jack_midi_dump -a output
  analyse.py joined MIDI            "FRAME POSITION" of the first Song Position in a jack_peer
                                    MIDI recording, if Continue and a pulse follow at its frame
  analyse.py drift MIDI FILE        the clock against the drum: from the first pulse after
                                    Start or Continue every sixth pulse begins a step; prints
                                    "STEPS FIRST LAST WORST": the onset's offset from its
                                    step's pulse at the first and last step, and the offset
                                    farthest from the first one
  analyse.py after MIDI BYTE FROM   the frame of the first message BYTE (hex) at or after FROM
  analyse.py count MIDI BYTE FROM TO   messages BYTE in [FROM, TO)
  analyse.py grid TRANSPORT FILE FROM TO [RECOVERY]   drum onsets in [FROM, TO) against the sixteenths of
                                    a metronome that follows the recorded transport (its
                                    beat at each cycle's start, advanced at its tempo):
                                    "ONSETS FIRST LAST WORST" offsets in frames; the
                                    onsets up to RECOVERY frames after an xrun jack_peer
                                    noted (xruns.txt beside TRANSPORT) are left out
"""
import array
import math
import os
import statistics
import sys

RATE = int(os.environ.get("RATE", "44100"))
LOUD = 0.05    # an onset: a sample at least this loud ...
QUIET = 0.02   # ... after QUIET_RUN frames all below this
QUIET_RUN = 64


def load(path, start, end):
    samples = array.array("f")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    return samples[start:end]


def onsets(samples, start, lead):
    """Onsets in samples[lead:], which begin at frame start; the lead frames only say
    whether the first ones follow silence."""
    found, quiet = [], 0
    for i, s in enumerate(samples):
        a = abs(s)
        if a >= LOUD and quiet >= QUIET_RUN and i >= lead:
            found.append(start + i - lead)
        quiet = quiet + 1 if a < QUIET else 0
    return found


def crossings_hz(samples):
    rises = [i + s0 / (s0 - s1) for i, (s0, s1) in enumerate(zip(samples, samples[1:])) if s0 < 0 <= s1]
    if len(rises) < 2:
        return 0.0
    return (len(rises) - 1) * RATE / (rises[-1] - rises[0])


def pulses(path):
    frames = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            # "FRAME: f8" with -a: the absolute frame of each event
            if len(parts) >= 2 and parts[1].lower() == "f8":
                frames.append(int(parts[0].rstrip(":")))
    gaps = [b - a for a, b in zip(frames, frames[1:])]
    return statistics.median(gaps) if gaps else 0


def midi(path):
    """(frame, hex) of each message of a jack_peer MIDI recording."""
    with open(path) as f:
        return [(int(a), b.upper()) for a, b in (line.split() for line in f if line.strip())]


def joined(path):
    events = midi(path)
    for i, (frame, text) in enumerate(events):
        if not text.startswith("F2"):
            continue
        after = [t for f, t in events[i + 1:i + 3] if f == frame]
        if after == ["FB", "F8"]:
            value = int(text[2:4], 16) | int(text[4:6], 16) << 7
            return "%d %d" % (frame, value)
        return "0 -1"
    return "0 -1"


def drift(midi_path, audio_path):
    events = midi(midi_path)
    starts = [i for i, (_, t) in enumerate(events) if t in ("FA", "FB")]
    if not starts:
        return "0 0 0 0"
    beats = [f for f, t in events[starts[0]:] if t == "F8"][::6]
    samples = load(audio_path, 0, None)
    found = onsets(samples, 0, 0)
    offsets = []
    for b in beats:
        near = [o for o in found if b - 200 <= o < b + 2000]
        if near:
            offsets.append(near[0] - b)
    if not offsets:
        return "0 0 0 0"
    worst = max(offsets, key=lambda o: abs(o - offsets[0]))
    return "%d %d %d %d" % (len(offsets), offsets[0], offsets[-1], worst)


def xruns_near(transport_path):
    """The xrun frames jack_peer wrote beside its transport reads (none if it wrote none)."""
    path = os.path.join(os.path.dirname(transport_path), "xruns.txt")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [int(line) for line in f if line.strip()]


def missed_cycles(reads):
    """The first frames of the cycles the recorder itself missed: gaps in its reads, left
    silent in the recording, so the sound after one looks like an onset."""
    gaps = [b[0] - a[0] for a, b in zip(reads, reads[1:]) if b[0] > a[0]]
    if not gaps:
        return []
    period = min(gaps)
    return [a[0] + period for a, b in zip(reads, reads[1:]) if b[0] - a[0] > period]


def grid(transport_path, audio_path, start, end, recovery=0):
    with open(transport_path) as f:
        reads = [(int(a), int(b), float(c), float(d)) for a, b, c, d in (line.split() for line in f if line.strip())]
    lead = min(start, QUIET_RUN)
    found = onsets(load(audio_path, start - lead, end), start, lead)
    # A cycle some client missed is followed by the rack placing its step anew: the onsets
    # from just before an xrun to RECOVERY frames after it are a recovery, not the grid.
    xruns = xruns_near(transport_path) + missed_cycles(reads)
    found = [o for o in found if not any(x - 2048 <= o < x + recovery for x in xruns)]
    offsets = []
    for o in found:
        before = [r for r in reads if r[0] <= o]
        if not before or not before[-1][1] or before[-1][3] <= 0:
            continue
        frame, _, beat, bpm = before[-1]
        frames_per_step = RATE * 60.0 / (4.0 * bpm)
        steps = beat * 4.0 + (o - frame) / frames_per_step
        offsets.append((steps - round(steps)) * frames_per_step)
    if not offsets:
        return "0 0 0 0"
    worst = max(offsets, key=abs)
    return "%d %.1f %.1f %.1f" % (len(offsets), offsets[0], offsets[-1], worst)


def main(argv):
    what = argv[1]
    if what == "grid":
        print(grid(argv[2], argv[3], int(argv[4]), int(argv[5]), int(argv[6]) if len(argv) > 6 else 0))
        return
    if what == "pulses":
        print(pulses(argv[2]))
        return
    if what == "joined":
        print(joined(argv[2]))
        return
    if what == "drift":
        print(drift(argv[2], argv[3]))
        return
    if what == "after":
        print(next((f for f, t in midi(argv[2]) if t == argv[3].upper() and f >= int(argv[4])), 0))
        return
    if what == "count":
        print(sum(1 for f, t in midi(argv[2]) if t == argv[3].upper() and int(argv[4]) <= f < int(argv[5])))
        return
    start, end = int(argv[3]), int(argv[4])
    lead = min(start, QUIET_RUN)
    samples = load(argv[2], start - lead, end)
    if what == "onsets":
        print("\n".join(str(f) for f in onsets(samples, start, lead)))
    elif what == "steps":
        found = onsets(samples, start, lead)
        gaps = [b - a for a, b in zip(found, found[1:])]
        print(statistics.median(gaps) if gaps else 0)
    elif what == "first":
        found = onsets(samples, start, lead)
        print(found[0] if found else 0)
    elif what == "clip":
        samples = samples[lead:]
        peak = max((abs(s) for s in samples), default=0.0)
        full = sum(1 for s in samples if abs(s) >= 32767 / 32768)
        print("%.2f %d %d" % (20 * math.log10(peak) if peak > 0 else -999.0, full, len(samples)))
    elif what == "rms":
        samples = samples[lead:]
        print((sum(s * s for s in samples) / max(1, len(samples))) ** 0.5)
    elif what == "freq":
        samples = samples[lead:]
        windows = [samples[i:i + 2048] for i in range(0, len(samples) - 2047, 2048)]
        print(statistics.median(crossings_hz(w) for w in windows) if windows else 0)



if __name__ == "__main__":
    main(sys.argv)

#!/usr/bin/env python3
"""Measures a link_peer recording (DIR/in.f32: the rack's drum, a hit on every step;
DIR/click.f32: the peer's metronome; DIR/tempo.f32: the session's tempo at each frame).

  link_analyse.py phase DIR FROM TO     beats in [FROM, TO): their count, then the largest and
                                        the median offset in frames of the rack's nearest
                                        step onset from the peer's beat
  link_analyse.py follow DIR FRAME      frames from FRAME to the first beat from which every
                                        beat in the next two seconds has a rack onset within
                                        1 ms of it; -1 if none
  link_analyse.py tempo DIR BPM FROM    the first frame from FROM at which the session's
                                        tempo is BPM (within 0.01); -1 if never
  link_analyse.py session DIR FRAME     the session's tempo at FRAME, two decimals
  link_analyse.py steps DIR FROM TO     median frames between the rack's onsets in [FROM, TO)
  link_analyse.py change DIR FROM BELOW the last rack onset after FROM before the first gap
                                        shorter than BELOW frames: the rack's own change; -1 if none
  link_analyse.py rms DIR FROM TO       RMS level of the rack in [FROM, TO)
  link_analyse.py against DIR FROM TO   as phase, against the other peer's click onsets
                                        (DIR/also.f32, e.g. LinkHut's metronome)
  link_analyse.py bars DIR FROM TO      for each whole bar of the session (four beats,
                                        DIR/beat.f32) in [FROM, TO): "BAR ONSETS", its index
                                        from the session's bar 1 and the rack's onsets in it
"""
import array
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "jack"))
import analyse  # noqa: E402  the onsets of the JACK tests

MS = analyse.RATE // 1000


def load(path):
    samples = array.array("f")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    return samples


def rack_onsets(d, start=0, end=None):
    samples = load(os.path.join(d, "in.f32"))
    end = len(samples) if end is None else end
    lead = min(start, analyse.QUIET_RUN)
    return analyse.onsets(samples[start - lead:end], start, lead)


def beats(d, start, end, other=False):
    if other:
        samples = load(os.path.join(d, "also.f32"))
        lead = min(start, analyse.QUIET_RUN)
        return analyse.onsets(samples[start - lead:end], start, lead)
    click = load(os.path.join(d, "click.f32"))
    return [i for i in range(max(1, start), min(end, len(click))) if click[i] > 0.5 and click[i - 1] <= 0.5]


def offsets(d, start, end, other=False):
    found = rack_onsets(d)
    result = []
    for b in beats(d, start, end, other):
        if found:
            result.append(min((o - b for o in found), key=abs))
    return result


def main(argv):
    what, d = argv[1], argv[2]
    if what in ("phase", "against"):
        off = offsets(d, int(argv[3]), int(argv[4]), what == "against")
        print(len(off), max((abs(o) for o in off), default=-1), statistics.median(off) if off else 0)
    elif what == "follow":
        frame = int(argv[3])
        found = rack_onsets(d)
        clicks = beats(d, frame, frame + 60 * analyse.RATE)
        near = [min((abs(o - b) for o in found), default=10**9) <= MS for b in clicks]
        for i, b in enumerate(clicks):
            if all(ok for c, ok in zip(clicks[i:], near[i:]) if c < b + 2 * analyse.RATE):
                print(b - frame)
                return
        print(-1)
    elif what == "tempo":
        bpm, start = float(argv[3]), int(argv[4])
        tempo = load(os.path.join(d, "tempo.f32"))
        print(next((i for i in range(start, len(tempo)) if abs(tempo[i] - bpm) < 0.01), -1))
    elif what == "session":
        print("%.2f" % load(os.path.join(d, "tempo.f32"))[int(argv[3])])
    elif what == "steps":
        found = rack_onsets(d, int(argv[3]), int(argv[4]))
        gaps = [b - a for a, b in zip(found, found[1:])]
        print(statistics.median(gaps) if gaps else 0)
    elif what == "change":
        found = rack_onsets(d, int(argv[3]))
        below = float(argv[4])
        print(next((a for a, b in zip(found, found[1:]) if b - a < below), -1))
    elif what == "bars":
        beat = load(os.path.join(d, "beat.f32"))
        start, end = int(argv[3]), min(int(argv[4]), len(beat))
        found = rack_onsets(d, start, end)
        edges = [i for i in range(start + 1, end) if beat[i] // 4 != beat[i - 1] // 4]
        for a, b in zip(edges, edges[1:]):
            # An onset a millisecond early still belongs to the bar it starts.
            print(int(beat[a] // 4), sum(1 for o in found if a - MS <= o < b - MS))
    elif what == "rms":
        samples = load(os.path.join(d, "in.f32"))[int(argv[3]):int(argv[4])]
        print((sum(s * s for s in samples) / max(1, len(samples))) ** 0.5)


if __name__ == "__main__":
    main(sys.argv)

#!/usr/bin/env python3
"""A DAW's render of a plugin held to the render of the same song with exact positions.

    export_check.py KIND RATE BPM BLOCK DAW.raw EXACT.raw [then=BEAT:BPM] [--report]

Both files are raw 32-bit floats (one channel). Prints one line of figures: the block
starts where the DAW's render leaps by more than the exact render does anywhere near there
(a step begun again by the host's position: a re-attack), those per second, the largest
difference between the renders, and (TB808, a kick on every beat) how far each kick
begins from its beat on the tempo map (BPM from the start, then BPM from BEAT on). Fails on a re-attack or a kick more than a few
frames (a tick) off, unless --report.
"""
import array
import sys


def tolerance(rate):
    """Frames a kick may begin from its beat: a tick (1/1920 beat) at 90 BPM and 2 frames, as
    the lilv host's test allows (a tempo change inside a block is heard from the next)."""
    return 60.0 * rate / 90.0 / 1920.0 + 2.0


def read(path):
    samples = array.array("f")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    return samples


def leaps(daw, exact, block):
    count = 0
    for b in range(block, min(len(daw), len(exact)) - 64, block):
        leap = abs(daw[b] - daw[b - 1])
        usual = max(abs(exact[k] - exact[k - 1]) for k in range(b - 64, b + 64))
        count += leap > 2.0 * usual + 1e-3
    return count


def beat_frames(rate, bpm, then, length):
    """The frame of every beat of the tempo map before the last 256 frames."""
    change_beat, change_bpm = then if then else (float("inf"), bpm)
    frames, k = [], 0
    while True:
        if k < change_beat:
            f = k * 60.0 * rate / bpm
        else:
            f = change_beat * 60.0 * rate / bpm + (k - change_beat) * 60.0 * rate / change_bpm
        if f + 60.0 * rate / max(bpm, change_bpm) + 256 >= length:
            return frames
        frames.append(round(f))
        k += 1


def kick_offsets(daw, rate, bpm, then):
    """Frames from each beat to the first sound after a silence, None where none is found."""
    offsets = []
    for expected in beat_frames(rate, bpm, then, len(daw)):
        found = None
        for n in range(max(expected - 256, 0), expected + 256):
            quiet = n < 64 or max(abs(x) for x in daw[n - 64 : n]) < 1e-4
            if abs(daw[n]) > 1e-3 and quiet:
                found = n - expected
                break
        offsets.append(found)
    return offsets


def main():
    kind, rate, bpm, block = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
    daw, exact = read(sys.argv[5]), read(sys.argv[6])
    report = "--report" in sys.argv[7:]
    then = [tuple(float(v) for v in a[5:].split(":")) for a in sys.argv[7:] if a.startswith("then=")]
    then = then[0] if then else None
    n = min(len(daw), len(exact))
    seconds = n / rate
    reattacks = leaps(daw, exact, block)
    differs = max(abs(daw[i] - exact[i]) for i in range(n))
    line = "%s %d Hz: %d re-attacks at block starts (%.2f/s), largest difference from the exact render %.3g" % (
        kind, rate, reattacks, reattacks / seconds, differs)
    bad = reattacks > 0
    if kind == "TB808":
        offsets = kick_offsets(daw, rate, bpm, then)
        heard = [o for o in offsets if o is not None]
        worst = max((abs(o) for o in heard), default=None)
        line += ", %d of %d kicks found, offsets %s..%s frames" % (
            len(heard), len(offsets), min(heard, default="-"), max(heard, default="-"))
        bad = bad or len(heard) != len(offsets) or worst is None or worst > tolerance(rate)
    print(line)
    return 1 if bad and not report else 0


if __name__ == "__main__":
    sys.exit(main())

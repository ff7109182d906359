#!/usr/bin/env python3
"""A DAW's render of a plugin held to the render of the same song with exact positions.

    export_check.py KIND RATE BPM BLOCK DAW.raw EXACT.raw [--report]

Both files are raw 32-bit floats (one channel). Prints one line of figures: the block
starts where the DAW's render leaps by more than the exact render does anywhere near there
(a step begun again by the host's position: a re-attack), those per second, the largest
difference between the renders, and (TB808, a kick on every beat) how far each kick
begins from its beat on the tempo map. Fails on a re-attack or a kick more than a few
frames off, unless --report.
"""
import array
import sys

TOLERANCE = 4  # frames a kick may begin from its beat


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


def kick_offsets(daw, rate, bpm):
    """Frames from each beat to the first sound after a silence, None where none is found."""
    beat = 60.0 * rate / bpm
    offsets, k = [], 0
    while (k + 1) * beat + 256 < len(daw):
        expected = round(k * beat)
        found = None
        for n in range(max(expected - 256, 0), expected + 256):
            quiet = n < 64 or max(abs(x) for x in daw[n - 64 : n]) < 1e-4
            if abs(daw[n]) > 1e-3 and quiet:
                found = n - expected
                break
        offsets.append(found)
        k += 1
    return offsets


def main():
    kind, rate, bpm, block = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
    daw, exact = read(sys.argv[5]), read(sys.argv[6])
    report = "--report" in sys.argv[7:]
    n = min(len(daw), len(exact))
    seconds = n / rate
    reattacks = leaps(daw, exact, block)
    differs = max(abs(daw[i] - exact[i]) for i in range(n))
    line = "%s %d Hz: %d re-attacks at block starts (%.2f/s), largest difference from the exact render %.3g" % (
        kind, rate, reattacks, reattacks / seconds, differs)
    bad = reattacks > 0
    if kind == "TB808":
        offsets = kick_offsets(daw, rate, bpm)
        heard = [o for o in offsets if o is not None]
        worst = max((abs(o) for o in heard), default=None)
        line += ", %d of %d kicks found, offsets %s..%s frames" % (
            len(heard), len(offsets), min(heard, default="-"), max(heard, default="-"))
        bad = bad or len(heard) != len(offsets) or worst is None or worst > TOLERANCE
    print(line)
    return 1 if bad and not report else 0


if __name__ == "__main__":
    sys.exit(main())

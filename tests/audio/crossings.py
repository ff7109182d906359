#!/usr/bin/env python3
"""Level and pitch of a recorded signal, judged one period at a time.

usage: crossings.py FILE START_SECONDS [FRAMES] [raw]
       crossings.py compare RECORDED.wav REFERENCE.raw
       crossings.py notes RECORDED.wav HZ [HZ ...]

FILE is a 16-bit WAV file, or with "raw" headerless 16-bit little-endian stereo at
44100 frames per second. The left channel is read from its first sound (1 % of full
scale) plus START_SECONDS, for FRAMES frames (default: to the end). Prints "RMS FREQUENCY": over the intervals between rising
zero crossings, the median of their RMS (full scale 1.0), and the rate over their mean
length, taken among those within 10 % of the median length.

"compare" judges a recording of a signal of several notes against the signal itself
(headerless, as above), whatever part of it the recording kept. It prints "MATCHED
LEVEL": the share of the recording's intervals whose length the reference has too
(within a sample), and the median ratio of their RMS to the reference's RMS for that
length. Intervals that hold a run of silence (the player was late) are left out.

"notes" tells which notes a recording of a line plays: for each HZ, one line "SHARE
MEASURED", the share of the recording's intervals that are not silence whose length lies
within 2 % of 1 / HZ, and the frequency of their mean length (0 when none). A line of
notes shows up as a few shares adding up to nearly 1; a wrong note as a share near 0.

A recording on a loaded machine may lose a block, or gain a gap of silence when the
player was late: either spoils the one or two intervals it falls in, while a level or a
pitch measured over whole windows would be pulled off by it. The median of hundreds of
intervals is not.
"""
import array
import statistics
import sys
import wave


def left_channel(path, raw):
    if raw:
        with open(path, "rb") as f:
            data, rate, channels = f.read(), 44100, 2
    else:
        with wave.open(path, "rb") as w:
            if w.getsampwidth() != 2:
                sys.exit("crossings.py: only 16-bit WAV files")
            data, rate, channels = w.readframes(w.getnframes()), w.getframerate(), w.getnchannels()
    samples = array.array("h")
    samples.frombytes(data[: len(data) // 2 * 2])
    if sys.byteorder == "big":
        samples.byteswap()
    return samples[::channels], rate


def intervals(samples, start):
    """(RMS, length) of each interval between rising zero crossings from `start`."""
    rising = [i for i in range(max(start, 1), len(samples)) if samples[i - 1] < 0 <= samples[i]]
    for a, b in zip(rising, rising[1:]):
        part = samples[a:b]
        rms = (sum(v * v for v in part) / len(part)) ** 0.5 / 32768.0
        yield rms, b - a, part


SILENCE = array.array("h", [0] * 8)


def compare(recorded, reference):
    ref_samples, _ = left_channel(reference, True)
    by_length = {}
    for rms, n, _ in intervals(ref_samples, 1):
        by_length.setdefault(n, []).append(rms)
    ref_rms = {n: statistics.median(v) for n, v in by_length.items()}
    samples, _ = left_channel(recorded, False)
    kept = [(rms, n) for rms, n, part in intervals(samples, 1) if SILENCE.tobytes() not in part.tobytes()]
    ratios = []
    for rms, n in kept:
        near = [ref_rms[m] for m in (n, n - 1, n + 1) if m in ref_rms]
        if near:
            ratios.append(rms / near[0])
    if len(ratios) < 10:
        sys.exit("crossings.py: fewer than 10 periods of the reference in %s" % recorded)
    print("%.3f %.4f" % (len(ratios) / len(kept), statistics.median(ratios)))


def notes(recorded, frequencies):
    samples, rate = left_channel(recorded, False)
    lengths = [n for _, n, part in intervals(samples, 1) if max(abs(v) for v in part) > 327]
    if len(lengths) < 10:
        sys.exit("crossings.py: fewer than 10 periods in %s" % recorded)
    for hz in frequencies:
        period = rate / hz
        near = [n for n in lengths if abs(n - period) <= period * 0.02]
        print("%.3f %.2f" % (len(near) / len(lengths), rate / statistics.mean(near) if near else 0.0))


def main():
    args = sys.argv[1:]
    if len(args) == 3 and args[0] == "compare":
        compare(args[1], args[2])
        return
    if len(args) >= 3 and args[0] == "notes":
        notes(args[1], [float(a) for a in args[2:]])
        return
    raw = "raw" in args[2:]
    frames = [int(a) for a in args[2:] if a != "raw"]
    if len(args) < 2 or len(frames) > 1:
        sys.exit(__doc__)
    samples, rate = left_channel(args[0], raw)
    first = next((i for i, v in enumerate(samples) if abs(v) > 327), len(samples))
    start = first + int(float(args[1]) * rate)
    if frames:
        samples = samples[: start + frames[0]]
    found = list(intervals(samples, start))
    if len(found) < 10:
        sys.exit("crossings.py: fewer than 10 periods in %s" % args[0])
    rms = statistics.median(r for r, _, _ in found)
    # Lengths are whole samples (100 or 101 for 440 Hz): the mean of those near the
    # median gives the fraction back.
    middle = statistics.median(n for _, n, _ in found)
    near = [n for _, n, _ in found if abs(n - middle) <= middle * 0.1]
    print("%.4f %.2f" % (rms, rate / statistics.mean(near)))


if __name__ == "__main__":
    main()

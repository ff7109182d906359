#!/usr/bin/env python3
"""WAV checks for the synthrender tests (16-bit stereo PCM, 44-byte header).

  wav_check.py sizes FILE          prints "RIFF-SIZE DATA-SIZE" as the header states them
  wav_check.py mix OUT IN...       exit 0 when OUT is IN... summed and saturated to 16 bits
                                   sample for sample; prints how many sums were saturated
  wav_check.py same A B            exit 0 when A and B hold the same samples
  wav_check.py only SIDE FILE      exit 0 when the other channel is silent and SIDE
                                   ("left" or "right") sounds
"""
import struct
import sys
from array import array


def samples(path):
    with open(path, "rb") as f:
        data = f.read()
    s = array("h")
    s.frombytes(data[44:])
    if sys.byteorder != "little":
        s.byteswap()
    return s


def sizes(path):
    with open(path, "rb") as f:
        head = f.read(44)
    print(struct.unpack_from("<I", head, 4)[0], struct.unpack_from("<I", head, 40)[0])
    return 0


def mix(out, ins):
    got = samples(out)
    parts = [samples(p) for p in ins]
    if any(len(p) != len(got) for p in parts):
        print("lengths differ:", len(got), [len(p) for p in parts])
        return 1
    saturated = 0
    for i, values in enumerate(zip(*parts)):
        total = sum(values)
        want = max(-32768, min(32767, total))
        saturated += want != total
        if got[i] != want:
            print(f"sample {i}: {got[i]}, the saturated sum of {values} is {want}")
            return 1
    print("saturated", saturated)
    return 0


def same(a, b):
    return 0 if samples(a) == samples(b) else 1


def only(side, path):
    s = samples(path)
    heard, other = (s[0::2], s[1::2]) if side == "left" else (s[1::2], s[0::2])
    return 0 if any(heard) and not any(other) else 1


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "sizes":
        sys.exit(sizes(args[0]))
    if command == "mix":
        sys.exit(mix(args[0], args[1:]))
    if command == "same":
        sys.exit(same(*args))
    if command == "only":
        sys.exit(only(*args))
    sys.exit(__doc__)

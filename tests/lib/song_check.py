"""Checks for the song tests (Python's own wave module, no numpy).
  same REC RENDER   the live recording REC holds the offline render RENDER whole, sample
                    for sample, from one of its onsets (a sound after silence) on: the
                    song began there; prints the offset and the frames compared
"""
import struct
import sys


def samples(path):
    with open(path, "rb") as f:
        raw = f.read()
    assert raw[:4] == b"RIFF" and raw[8:12] == b"WAVE" and raw[36:40] == b"data", path + ": not our WAV"
    stated = struct.unpack("<I", raw[40:44])[0]
    data = raw[44:44 + stated]
    return struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])


def silent(s, frame):
    return s[2 * frame] == 0 and s[2 * frame + 1] == 0


def onsets(s):
    """Frames with sound after a silent frame (or at the start)."""
    frames = len(s) // 2
    return [f for f in range(frames) if not silent(s, f) and (f == 0 or silent(s, f - 1))]


def same(rec_path, render_path):
    rec, render = samples(rec_path), samples(render_path)
    starts = onsets(render)
    if not starts:
        print("the render is silent")
        return 1
    first = starts[0]
    closest = None  # (frames equal, offset) of the best try, for the report
    for onset in onsets(rec):
        lead = (onset - first) * 2
        if lead < 0 or len(rec) - lead < len(render):
            continue
        got = rec[lead:lead + len(render)]
        if got == render:
            print(f"equal: the render's {len(render) // 2} frames from recording frame {lead // 2}")
            return 0
        bad = next(i for i in range(len(render)) if got[i] != render[i])
        if closest is None or bad > closest[0]:
            closest = (bad, lead // 2)
    if closest is None:
        print(f"the recording ({len(rec) // 2} frames) does not hold the whole render ({len(render) // 2})")
    else:
        print(f"not equal: at best from recording frame {closest[1]}, equal for {closest[0] // 2} frames")
    return 1


if __name__ == "__main__":
    sys.exit(same(sys.argv[2], sys.argv[3]) if sys.argv[1] == "same" else 2)

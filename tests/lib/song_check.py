"""Checks for the song tests (Python's own wave module, no numpy).
  same REC RENDER   the live recording REC holds the offline render RENDER whole, sample
                    for sample, after the silence before the song started (the first
                    sound of each lined up); prints the offset and the frames compared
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


def first_sound(s):
    return next((i // 2 for i, v in enumerate(s) if v), -1)


def same(rec_path, render_path):
    rec, render = samples(rec_path), samples(render_path)
    r, o = first_sound(rec), first_sound(render)
    if r < 0 or o < 0:
        print(f"no sound: recording from frame {r}, render from frame {o}")
        return 1
    lead = (r - o) * 2
    if lead < 0 or len(rec) - lead < len(render):
        print(f"the recording ({len(rec) // 2} frames, sound from {r}) does not hold the whole render "
              f"({len(render) // 2} frames, sound from {o})")
        return 1
    got = rec[lead:lead + len(render)]
    if got != render:
        bad = next(i for i in range(len(render)) if got[i] != render[i])
        print(f"differs at render frame {bad // 2}: recording {got[bad]}, render {render[bad]}")
        return 1
    print(f"equal: the render's {len(render) // 2} frames from recording frame {lead // 2}")
    return 0


if __name__ == "__main__":
    sys.exit(same(sys.argv[2], sys.argv[3]) if sys.argv[1] == "same" else 2)

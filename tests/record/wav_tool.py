"""WAV checks for the recording tests (Python's own wave module, no numpy).
  frames FILE              frames the header states
  live REC OFFLINE BLOCK   REC is leading silence (whole blocks of BLOCK frames) followed
                           by OFFLINE's frames, sample for sample, for all REC holds
"""
import struct
import sys


def data(path):
    """(stated data bytes, the bytes after the header) of a 44-byte-header WAV."""
    with open(path, "rb") as f:
        raw = f.read()
    assert raw[:4] == b"RIFF" and raw[8:12] == b"WAVE" and raw[36:40] == b"data", path + ": not our WAV"
    return struct.unpack("<I", raw[40:44])[0], raw[44:]


def live(rec_path, off_path, block):
    stated, rec = data(rec_path)
    _, off = data(off_path)
    rec = rec[:stated]
    step = block * 4
    lead = 0
    while lead < len(rec):
        tail = rec[lead:]
        if tail == off[:len(tail)]:
            print(f"equal after {lead // 4} frames of silence, for {len(tail) // 4} frames")
            return 0
        if any(rec[lead:lead + step]):
            break
        lead += step
    print("the recording is not the offline render after any whole number of silent blocks")
    return 1


def main():
    if sys.argv[1] == "frames":
        print(data(sys.argv[2])[0] // 4)
        return 0
    if sys.argv[1] == "live":
        return live(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    return 2


sys.exit(main())

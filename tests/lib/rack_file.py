#!/usr/bin/env python3
"""Reads and spoils rack files for the end-to-end tests, independently of the programs.

  rack_file.py tempo FILE                  prints the tempo
  rack_file.py swing FILE                  prints the rack's swing (50 without a section)
  rack_file.py program FILE                prints the program named in it
  rack_file.py field FILE ID NAME          prints the first value of a field of instrument ID
  rack_file.py lanes IN OUT JSON            writes a copy with these automation lanes (AUTO):
                                           [[SECTION, ID, FIELD, [[TICK, VALUE], ...]], ...]
  rack_file.py spoil KIND IN OUT           writes a spoilt copy: other (the other
                                           program's), cut (truncated), noise (random bytes)
  rack_file.py build PROGRAM BPM OUT KIND-ID=STATE...
                                           writes a rack file of these state records
  rack_file.py song IN OUT JSON            writes IN with the song and banks of JSON:
                                           {"mode": 0|1, "sections": [[bars, tempo,
                                           [pattern by id, -1 silent]], ...], "banks":
                                           {"ID": {"SLOT": [cells]}}}, float cells as
                                           pitches, int cells as hits; "steps": {"ID":
                                           {"SLOT": [length, [cells]]}}, a slot's length
                                           and accent/slide/tie or velocity cells
  rack_file.py sections FILE               prints the tags of its sections
"""
import json
import os
import struct
import sys


def sections(data):
    assert data[:8] == b"SYNTHRCK", "not a rack file"
    at = 12
    while at < len(data):
        tag, n = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        yield tag, at, data[at + 8:at + 8 + n]
        at += 8 + n


def field(data, wanted):
    for tag, _, payload in sections(data):
        if tag == wanted:
            return payload
    raise SystemExit("no %s section" % wanted)


def named_field(payload, wanted):
    """The first value of a field in an instrument's fields by name (after its id and kind)."""
    data = payload[12:]
    assert data[:8] == b"SYNTHFLD", "not fields by name"
    at = 12
    at += 1 + data[at]  # the kind
    count = struct.unpack_from("<I", data, at)[0]
    at += 4
    for _ in range(count):
        name = data[at + 1:at + 1 + data[at]].decode()
        at += 1 + data[at]
        kind, n = data[at], struct.unpack_from("<I", data, at + 1)[0]
        if name == wanted and n > 0:
            return struct.unpack_from("<i" if kind == 1 else "<f", data, at + 5)[0]
        at += 5 + 4 * n
    raise SystemExit("no field %s" % wanted)


def instrument(data, ident):
    for tag, _, payload in sections(data):
        if tag == b"INST" and struct.unpack_from("<i", payload, 0)[0] == ident:
            return payload
    raise SystemExit("no instrument %d" % ident)


def section(tag, payload):
    return tag + struct.pack("<I", len(payload)) + payload


def build(program, bpm, members):
    out = b"SYNTHRCK" + struct.pack("<I", 1)
    out += section(b"PROG", program.encode()) + section(b"TMPO", struct.pack("<i", int(bpm)))
    for member in members:
        name, path = member.split("=", 1)
        kind, ident = name.split("-")
        out += section(b"INST", struct.pack("<i", int(ident)) + kind.encode().ljust(8, b"\0") +
                       open(path, "rb").read())
    return out + section(b"END ", b"")


def song(data, wanted):
    """The file with its SONG (and BANK) sections replaced by those described."""
    kept = [(tag, payload) for tag, _, payload in sections(data)
            if tag not in (b"SONG", b"BANK", b"END ")]
    out = data[:12] + b"".join(section(tag, payload) for tag, payload in kept)
    banks = wanted.get("banks", {})
    steps = wanted.get("steps", {})
    if banks:
        body = struct.pack("<II", 2 if steps else 1, len(banks))
        for ident, slots in sorted(banks.items()):
            used = 1 | sum(1 << int(n) for n in slots)
            body += struct.pack("<iiII", int(ident), 0, used, len(slots))
            for n, cells in sorted(slots.items()):
                cells = (cells + [0] * 255)[:255]
                fmt = "<f" if any(isinstance(c, float) for c in cells) else "<i"
                body += struct.pack("<i", int(n)) + b"".join(struct.pack(fmt, c) for c in cells)
        if steps:  # version 2: every slot's length and step cells after the banks
            for ident, slots in sorted(banks.items()):
                for n in sorted(slots):
                    length, cells = steps.get(ident, {}).get(n, [0, []])
                    cells = (cells + [0] * 255)[:255]
                    body += struct.pack("<i", length) + struct.pack("<255i", *cells)
        out += section(b"BANK", body)
    parts = wanted["sections"]
    body = struct.pack("<Iiiiiii", 1, wanted.get("mode", 1), 0, 0, 0, 0, len(parts))
    for bars, tempo, patterns in parts:
        body += struct.pack("<I", 2 + len(patterns)) + struct.pack("<ii", bars, tempo)
        body += b"".join(struct.pack("<i", p) for p in patterns)
    return out + section(b"SONG", body) + section(b"END ", b"")


def lanes(data, listed):
    """The rack with its automation lanes replaced: ticks count 256 to a sixteenth."""
    body = struct.pack("<II", 1, len(listed))
    for sec, ident, name, points in listed:
        body += struct.pack("<III", sec, ident, len(name)) + name.encode()
        body += struct.pack("<I", len(points))
        body += b"".join(struct.pack("<If", t, v) for t, v in points)
    out = data[:12]
    for tag, _, payload in sections(data):
        if tag not in (b"AUTO", b"END "):
            out += section(tag, payload)
    return out + section(b"AUTO", body) + section(b"END ", b"")


def main():
    what = sys.argv[1]
    if what == "tempo":
        print(struct.unpack("<i", field(open(sys.argv[2], "rb").read(), b"TMPO"))[0])
    elif what == "swing":
        data = open(sys.argv[2], "rb").read()
        payloads = [p for tag, _, p in sections(data) if tag == b"SWNG"]
        print(struct.unpack("<i", payloads[0])[0] if payloads else 50)
    elif what == "program":
        print(field(open(sys.argv[2], "rb").read(), b"PROG").decode())
    elif what == "field":
        data = open(sys.argv[2], "rb").read()
        print(named_field(instrument(data, int(sys.argv[3])), sys.argv[4]))
    elif what == "build":
        open(sys.argv[4], "wb").write(build(sys.argv[2], sys.argv[3], sys.argv[5:]))
    elif what == "song":
        data = open(sys.argv[2], "rb").read()
        open(sys.argv[3], "wb").write(song(data, json.loads(sys.argv[4])))
    elif what == "lanes":
        data = open(sys.argv[2], "rb").read()
        open(sys.argv[3], "wb").write(lanes(data, json.loads(sys.argv[4])))
    elif what == "sections":
        print(" ".join(tag.decode() for tag, _, _ in sections(open(sys.argv[2], "rb").read())))
    elif what == "spoil":
        kind, out = sys.argv[2], sys.argv[4]
        data = open(sys.argv[3], "rb").read()
        if kind == "other":
            prog = field(data, b"PROG")
            other = b"synthdesk" if prog == b"synthterm" else b"synthterm"
            data = data.replace(b"PROG\x09\x00\x00\x00" + prog, b"PROG\x09\x00\x00\x00" + other, 1)
        elif kind == "cut":
            data = data[:len(data) * 2 // 3]
        elif kind == "noise":
            data = os.urandom(len(data))
        open(out, "wb").write(data)


main()

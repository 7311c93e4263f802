#!/usr/bin/env python3
"""Writes a tree of mixed files for the identification benchmark: archive
headers of many formats, executables with data appended, self-extractor
marks deep in the file, text, random data and a few larger files."""
import os
import random
import sys

SIGNATURES = [
    b"PK\x03\x04", b"\x60\xEA", b"Rar!\x1a\x07\x00", b"\x1f\x8b\x08\x08", b"\x1f\x8b\x08\x00",
    b"\x1f\x9d\x90", b"BZh9", b"MSCF\x00\x00\x00\x00", b"\x89LZO\x00", b"HA", b"UC2",
    b"GIF89a", b"\xff\xd8\xff\xe0\x00\x10JFIF", b"SZDD\x88\xf0", b"\x1a\x08", b"\x1a\x48",
    b"ZOO 2.10 Archive.\x1a\x00\x00\xdc\xa7\xc4\xfd", b"xx-lh5-", b"xx-lh7-", b"!\x12",
    b"SIT!", b"UHA", b"BOA", b"CRUSH", b"\x76\xff\x30", b"JRchive",
]


def one_file(rng, i):
    kind = i % 10
    if kind < 4:  # an archive header and some data
        body = rng.choice(SIGNATURES) + rng.randbytes(rng.randint(20, 3000))
    elif kind == 4:  # an executable with an archive appended
        pages = rng.randint(2, 40)
        image = (pages - 1) * 512 + 100
        mz = b"MZ" + (100).to_bytes(2, "little") + pages.to_bytes(2, "little")
        body = mz + rng.randbytes(image - 6) + rng.choice(SIGNATURES) + rng.randbytes(500)
    elif kind == 5:  # a self-extractor mark deep in the file
        body = bytearray(rng.randbytes(rng.randint(23000, 80000)))
        at = rng.choice([7507, 16058, 20080, 61440, 71680])
        if at + 8 < len(body):
            body[at:at + 5] = b"**VEX" if at < 30000 else b"Rar!\x00"
        body = bytes(body)
    elif kind == 6:  # text
        body = (b"Line of text %d\r\n" % i) * rng.randint(2, 200)
    elif kind == 7:  # random bytes
        body = rng.randbytes(rng.randint(0, 5000))
    elif kind == 8:  # tiny files
        body = rng.randbytes(rng.randint(0, 30))
    else:  # larger files
        body = rng.randbytes(rng.randint(100000, 300000))
    return body


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    os.makedirs(out, exist_ok=True)
    rng = random.Random(1994)
    exts = ["ZIP", "ARJ", "EXE", "BIN", "LZH", "TXT", "DAT", "GZ", "RAR", "VEX"]
    for i in range(count):
        name = ("f%05d.%s" % (i, exts[i % len(exts)])).lower()
        with open(os.path.join(out, name), "wb") as f:
            f.write(one_file(rng, i))


if __name__ == "__main__":
    main()

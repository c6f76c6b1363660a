"""PNG files written by the content scripts (content/images, content/textures): one encoder for
8-bit RGBA pictures and one way to write them or check that the files on disk are current."""
import struct
import sys
import zlib


def png_bytes(w, h, rgba):
    """A PNG of `w` x `h` pixels from `rgba`, one (r, g, b, a) tuple of 0..255 ints a pixel,
    row by row from the top."""
    raw = bytearray()
    for y in range(h):
        raw.append(0)  # no filter on the row
        for x in range(w):
            raw += bytes(rgba[y * w + x])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    return png


def write_or_check(pictures):
    """Writes each (path, name, w, h, png) of `pictures`, or with --check only compares them
    with the files on disk; returns the exit status (1 when a file is stale)."""
    check = "--check" in sys.argv
    stale = []
    for path, name, w, h, png in pictures:
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != png:
                        stale.append(path)
            except FileNotFoundError:
                stale.append(path)
            continue
        with open(path, "wb") as f:
            f.write(png)
        print(name + ".png", w, "x", h)
    for path in stale:
        print(f"{path} is stale: run {sys.argv[0]}", file=sys.stderr)
    return 1 if stale else 0

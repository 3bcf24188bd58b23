"""The PNG writer of the resource generators (TarnResources/*/make_*.py):
8-bit RGBA, unfiltered rows, deterministic bytes.

    import tarn_png
    tarn_png.write(path, width, height, lambda x, y: (r, g, b, a), gamma=True)

With gamma, a gAMA chunk of 2.2 (45455) marks the texture as sRGB colour;
without it the texture is drawn as its bytes say.
"""
import struct, zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write(path, width, height, pixel, gamma=True):
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    if gamma:
        png += chunk(b"gAMA", struct.pack(">I", 45455))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)

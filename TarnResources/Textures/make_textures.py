#!/usr/bin/env python3
"""Writes the small source textures: Checker.png, 8 x 4 RGBA, pixel (x, y) =
(32x, 64y, 255 - 32x, 255 when x + y is even else 128), with a gAMA chunk of
2.2 (45455). Deterministic, so rerunning it rewrites the same bytes:

    python3 TarnResources/Textures/make_textures.py
"""
import os, struct, zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write(name, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"gAMA", struct.pack(">I", 45455))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


write("Checker.png", 8, 4, lambda x, y: (32 * x, 64 * y, 255 - 32 * x, 255 if (x + y) % 2 == 0 else 128))

#!/usr/bin/env python3
"""Writes the colour-grading lookup tables, RGBA8 PNGs without a gamma chunk
(their values are read as they are): 16 slices of 16 x 16 texels side by
side, 256 x 16; texel (16 b + r, g), row g from the top, holds the colour
for red r / 15, green g / 15 and blue b / 15.
- TarnResources/@shaders/RGBTable16x1.png: the identity (channel i = 17 i),
  the program's default table;
- TarnResources/Levels/First/CourtyardGrading.png: the first level's grade,
  a little more contrast (a quarter of the way to smoothstep) and warmer
  (red x 1.05, blue x 0.93).
Deterministic, so rerunning it rewrites the same bytes:

    python3 tools/make_color_tables.py
"""
import os, struct, zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TarnResources")
N = 16


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write(path, grade):
    rows = b""
    for g in range(N):
        row = b"\0"
        for b in range(N):
            for r in range(N):
                rgb = grade(r / (N - 1), g / (N - 1), b / (N - 1))
                row += bytes(max(0, min(255, int(round(c * 255)))) for c in rgb) + b"\xff"
        rows += row
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", N * N, N, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(ROOT, path), "wb") as f:
        f.write(png)


def courtyard(r, g, b):
    def contrast(c):
        return c + (c * c * (3 - 2 * c) - c) * 0.25

    return (contrast(r) * 1.05, contrast(g), contrast(b) * 0.93)


write("@shaders/RGBTable16x1.png", lambda r, g, b: (r, g, b))
write("Levels/First/CourtyardGrading.png", courtyard)

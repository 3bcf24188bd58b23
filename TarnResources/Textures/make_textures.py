#!/usr/bin/env python3
"""Writes the small source textures, each with a gAMA chunk of 2.2 (45455):
- Checker.png, 8 x 4 RGBA, pixel (x, y) = (32x, 64y, 255 - 32x, 255 when
  x + y is even else 128);
- Flagstones.png, 64 x 64: four 32-texel stones of slightly different greys
  with 2-texel dark joints (the first level's floor);
- Crate.png, 64 x 64: four horizontal planks of warm brown with dark seams
  and a dark frame 4 texels wide (the first level's boxes);
- White.png, 2 x 2 opaque white (surfaces of a plain colour);
- Black.png, 2 x 2 opaque black (a terrain without ground colours);
- TerrainGrass.png and TerrainDirt.png, 64 x 64: the terrain's two floors,
  green grass and brown earth with a fixed speckle.
Deterministic, so rerunning it rewrites the same bytes:

    python3 TarnResources/Textures/make_textures.py
"""
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
import tarn_png


def write(name, width, height, pixel):
    tarn_png.write(os.path.join(HERE, name), width, height, pixel, gamma=True)


write("Checker.png", 8, 4, lambda x, y: (32 * x, 64 * y, 255 - 32 * x, 255 if (x + y) % 2 == 0 else 128))


def flagstones(x, y):
    if x % 32 < 2 or y % 32 < 2:
        return (60, 58, 55, 255)
    grey = (170, 150, 185, 160)[(x // 32) + 2 * (y // 32)] + ((x * 7 + y * 13) % 9)
    return (grey, grey - 6, grey - 14, 255)


def crate(x, y):
    if x < 4 or y < 4 or x >= 60 or y >= 60 or y % 16 == 0:
        return (70, 45, 25, 255)
    shade = 150 + ((y // 16) * 11) % 30 + (x * 5) % 7
    return (shade, shade * 2 // 3, shade // 3, 255)


write("Flagstones.png", 64, 64, flagstones)
write("Crate.png", 64, 64, crate)
write("White.png", 2, 2, lambda x, y: (255, 255, 255, 255))
write("Black.png", 2, 2, lambda x, y: (0, 0, 0, 255))


def speckle(x, y):
    # A fixed hash of the texel, 0 to 31, that tiles every 64 texels.
    return ((x * 73 + y * 151 + (x * y) % 17 * 29) % 64) // 2


write("TerrainGrass.png", 64, 64, lambda x, y: (70 + speckle(x, y), 120 + speckle(y, x), 45, 255))
write("TerrainDirt.png", 64, 64, lambda x, y: (125 + speckle(x, y), 95 + speckle(y, x) // 2, 60, 255))

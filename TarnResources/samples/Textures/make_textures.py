#!/usr/bin/env python3
"""Writes the sample textures, each with a gAMA chunk of 2.2 (45455):
- SoftRound.png, 64 x 64 RGBA: a soft white disc for particles; at distance
  r from the centre in units of the half width, every channel (alpha
  included) is round(255 * (1 - r^2)^2), 0 from r = 1 on.
Deterministic, so rerunning it rewrites the same bytes:

    python3 TarnResources/samples/Textures/make_textures.py
"""
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
import tarn_png


def write(name, width, height, pixel):
    tarn_png.write(os.path.join(HERE, name), width, height, pixel, gamma=True)


def soft_round(x, y):
    # Texel centres, so the disc is symmetric about the middle of the image.
    dx = (x + 0.5) / 32.0 - 1.0
    dy = (y + 0.5) / 32.0 - 1.0
    r2 = dx * dx + dy * dy
    v = round(255 * (1.0 - r2) ** 2) if r2 < 1.0 else 0
    return (v, v, v, v)


write("SoftRound.png", 64, 64, soft_round)

#!/usr/bin/env python3
"""Writes the cinematics' title card, with a gAMA chunk of 2.2 (45455):
- CinematicTitleCard.png, 320 x 80: a dusk band from deep blue on the left
  to warm orange on the right, framed by a gold rim 3 texels wide, shown by
  the full-screen picture blocks over a black fade.
The plain black fade is Black.png (make_textures.py), stretched to the
screen. Deterministic, so rerunning it rewrites the same bytes:

    python3 TarnResources/Textures/make_cinematic_textures.py
"""
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
import tarn_png

W, H = 320, 80


def card(x, y):
    if x < 3 or y < 3 or x >= W - 3 or y >= H - 3:
        return (214, 170, 72, 255)
    t = x / (W - 1)
    return (int(round(24 + (232 - 24) * t)), int(round(32 + (132 - 32) * t)), int(round(96 + (64 - 96) * t)), 255)


tarn_png.write(os.path.join(HERE, "CinematicTitleCard.png"), W, H, card, gamma=True)

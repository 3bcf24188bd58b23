#!/usr/bin/env python3
"""Writes the title screen's pictures (Menus/Title.level.ot shows them):
- TitleBackground.png, 320 x 180, opaque: a dusk sky from deep blue at the
  top to a warm orange near the bottom, over a dark band of hills;
- TitleLogo.png, 256 x 128: a gold diamond with a dark rim on a transparent
  ground, and a pale bar through its middle.
No gAMA chunk: the textures are drawn as their bytes say. Deterministic, so
rerunning it rewrites the same bytes:

    python3 TarnResources/ui/make_title.py
"""
import math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
import tarn_png


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def background(x, y):
    w, h = 320, 180
    hill = 140 + 10 * math.sin(x / w * 2 * math.pi * 1.5) + 6 * math.sin(x / w * 2 * math.pi * 4 + 1)
    if y > hill:
        return (24, 20, 34, 255)
    t = y / h
    sky = mix((18, 28, 84), (232, 132, 64), t * t)
    return sky + (255,)


def logo(x, y):
    cx, cy = 127.5, 63.5
    d = abs(x - cx) / 120 + abs(y - cy) / 60
    if abs(y - cy) < 6 and abs(x - cx) < 100:
        return (250, 240, 210, 255)
    if d <= 0.86:
        return mix((250, 200, 70), (190, 120, 30), d / 0.86) + (255,)
    if d <= 1.0:
        return (60, 36, 16, 255)
    return (0, 0, 0, 0)


tarn_png.write(os.path.join(HERE, "TitleBackground.png"), 320, 180, background, gamma=False)
tarn_png.write(os.path.join(HERE, "TitleLogo.png"), 256, 128, logo, gamma=False)

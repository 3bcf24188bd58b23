#!/usr/bin/env python3
"""Writes the sample textures, each with a gAMA chunk of 2.2 (45455):
- SoftRound.png, 64 x 64 RGBA: a soft white disc for particles; at distance
  r from the centre in units of the half width, every channel (alpha
  included) is round(255 * (1 - r^2)^2), 0 from r = 1 on.
The lens-flare masks, white with the value v in every channel (alpha
included) and no gAMA chunk, since the flare adds them as they stand:
- LensGhost.png, 64 x 64: a ghost ring, v = 255 * (exp(-((r - 0.72) / 0.1)^2)
  + 0.12 * (1 - r^2)) rounded and capped at 255, 0 from r = 1 on.
- LensHalo.png, 64 x 64: a soft halo, v = round(255 * exp(-5 r^2) * (1 - r^2)),
  0 from r = 1 on.
- LensStreak.png, 128 x 16: a streak along x, v = round(255 * (1 - |u|)^2 *
  exp(-(w / 0.4)^2)), u and w the texel centre in units of the half width and
  half height.
- SmokeSheet.png, 128 x 128 RGBA with a gAMA chunk: a sprite sheet of 4 x 4
  cells of 32 x 32, cell k (row-major from the top left) a puff of three
  soft lobes at angles 0, 2.1 and 4.2 around the cell centre, the lobes
  growing with k (lobe radius 0.6 r, r = 0.45 + 0.5 k / 15 of the half
  cell, at 0.3 r from the centre) and thinning (times 1 - 0.5 k / 15);
  every channel (alpha included) the lobes' largest round(255 * (1 - d^2 / l^2)^2)
  times the thinning.
Deterministic, so rerunning it rewrites the same bytes:

    python3 TarnResources/samples/Textures/make_textures.py
"""
import math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
import tarn_png


def write(name, width, height, pixel, gamma=True):
    tarn_png.write(os.path.join(HERE, name), width, height, pixel, gamma=gamma)


def centred(x, y, width, height):
    # Texel centres in units of the half size, so each mask is symmetric.
    return (x + 0.5) / (width / 2.0) - 1.0, (y + 0.5) / (height / 2.0) - 1.0


def grey(v):
    return (v, v, v, v)


def soft_round(x, y):
    # Texel centres, so the disc is symmetric about the middle of the image.
    dx = (x + 0.5) / 32.0 - 1.0
    dy = (y + 0.5) / 32.0 - 1.0
    r2 = dx * dx + dy * dy
    v = round(255 * (1.0 - r2) ** 2) if r2 < 1.0 else 0
    return (v, v, v, v)


write("SoftRound.png", 64, 64, soft_round)


def ghost(x, y):
    dx, dy = centred(x, y, 64, 64)
    r2 = dx * dx + dy * dy
    if r2 >= 1.0:
        return grey(0)
    r = math.sqrt(r2)
    return grey(min(255, round(255 * (math.exp(-(((r - 0.72) / 0.1) ** 2)) + 0.12 * (1.0 - r2)))))


def halo(x, y):
    dx, dy = centred(x, y, 64, 64)
    r2 = dx * dx + dy * dy
    return grey(round(255 * math.exp(-5.0 * r2) * (1.0 - r2)) if r2 < 1.0 else 0)


def streak(x, y):
    u, w = centred(x, y, 128, 16)
    return grey(round(255 * (1.0 - abs(u)) ** 2 * math.exp(-((w / 0.4) ** 2))))


write("LensGhost.png", 64, 64, ghost, gamma=False)
write("LensHalo.png", 64, 64, halo, gamma=False)
write("LensStreak.png", 128, 16, streak, gamma=False)


def smoke_sheet(x, y):
    k = (y // 32) * 4 + (x // 32)
    cx, cy = centred(x % 32, y % 32, 32, 32)
    r = 0.45 + 0.5 * k / 15.0
    lobe = 0.6 * r
    best = 0.0
    for angle in (0.0, 2.1, 4.2):
        dx = cx - 0.3 * r * math.cos(angle)
        dy = cy - 0.3 * r * math.sin(angle)
        d2 = (dx * dx + dy * dy) / (lobe * lobe)
        if d2 < 1.0:
            best = max(best, (1.0 - d2) ** 2)
    v = round(255 * best * (1.0 - 0.5 * k / 15.0))
    return grey(v)


write("SmokeSheet.png", 128, 128, smoke_sheet)

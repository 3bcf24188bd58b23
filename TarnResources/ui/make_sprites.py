#!/usr/bin/env python3
"""Writes HeroSprites.png, the hero's small sprite sheet texture: 128 x 64
RGBA, eight frames of 32 x 32 in two rows of four, frame n at column n % 4,
row n // 4 (the frame ranges are named in HeroSprites.ini beside it):
- frames 0 to 5, "Walk": an orange body on two dark legs that swing through
  six phases, the body one pixel lower on the odd frames;
- frames 6 and 7, "Jump": a blue body with its legs tucked, 2 and 4 pixels
  higher than the walk's.
Pixels are opaque or fully transparent, and there is no gAMA chunk: the
texture is drawn as its bytes say. Deterministic, so rerunning it rewrites
the same bytes:

    python3 TarnResources/ui/make_sprites.py
"""
import math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
import tarn_png

FRAME = 32
COLUMNS, ROWS = 4, 2


def near_segment(px, py, ax, ay, bx, by, half_width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    qx, qy = ax + t * dx, ay + t * dy
    return (px - qx) ** 2 + (py - qy) ** 2 <= half_width * half_width


def frame_pixel(n, x, y):
    px, py = x + 0.5, y + 0.5
    jump = n >= 6
    cx, cy = 16.0, 12.0 - 2.0 * (n - 5) if jump else 12.0 + (n % 2)
    if jump:
        body, legs = (60, 110, 220, 255), [(-4, 5), (4, 5)]
    else:
        swing = 6.0 * math.sin(n * math.pi / 3.0)
        body, legs = (235, 140, 40, 255), [(-swing, 10), (swing, 10)]
    if (px - cx) ** 2 + (py - cy) ** 2 <= 8.0 * 8.0:
        # An eye on the side the hero walks to.
        if (px - (cx + 3.0)) ** 2 + (py - (cy - 2.0)) ** 2 <= 1.6 * 1.6:
            return (20, 20, 30, 255)
        return body
    for ox, length in legs:
        hip_x, hip_y = cx + (ox * 0.3), cy + 7.0
        if near_segment(px, py, hip_x, hip_y, cx + ox, hip_y + length, 1.5):
            return (50, 40, 35, 255)
    return (0, 0, 0, 0)


def sheet(x, y):
    n = (y // FRAME) * COLUMNS + x // FRAME
    return frame_pixel(n, x % FRAME, y % FRAME)


tarn_png.write(os.path.join(HERE, "HeroSprites.png"), COLUMNS * FRAME, ROWS * FRAME, sheet, gamma=False)

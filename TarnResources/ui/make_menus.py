#!/usr/bin/env python3
"""Writes the main menu's pictures (Menus/MainMenu.level.ot shows them):
- ButtonStandard.png, ButtonPressed.png, ButtonActive.png,
  ButtonDisabled.png, 256 x 64: rounded slate bars, each state its own
  shade (pressed darker, active gold, disabled grey and faded);
- ButtonHovered.png, 1024 x 128: a 4 x 2 sheet of 256 x 64 frames of the
  bar lit in teal, a bright band sweeping from left to right over the
  eight frames;
- MenuPanel.png, 64 x 64: a dark translucent panel with a pale 4-pixel
  rim and 16-pixel corners, cut into nine parts by the split style.
No gAMA chunk: the textures are drawn as their bytes say. Deterministic, so
rerunning it rewrites the same bytes:

    python3 TarnResources/ui/make_menus.py
"""
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
import tarn_png

W, H = 256, 64


def inside(x, y, w, h, r):
    # A rounded rectangle of corner radius r.
    cx = min(max(x, r - 0.5), w - r - 0.5)
    cy = min(max(y, r - 0.5), h - r - 0.5)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def bar(fill, rim, alpha=255, band=None):
    def pixel(x, y):
        if not inside(x, y, W, H, 14):
            return (0, 0, 0, 0)
        if not inside(x - 3, y - 3, W - 6, H - 6, 11):
            return rim + (alpha,)
        c = fill
        if band is not None and abs(x - band) < 18:
            c = tuple(min(255, v + 60) for v in c)
        # A soft top light.
        light = 18 if y < H // 3 else 0
        return tuple(min(255, v + light) for v in c) + (alpha,)
    return pixel


def sheet(x, y):
    frame = (y // H) * 4 + x // W
    return bar((30, 120, 128), (190, 245, 240), band=16 + frame * 32)(x % W, y % H)


def panel(x, y):
    rim = x < 4 or y < 4 or x >= 60 or y >= 60
    return (220, 214, 190, 255) if rim else (16, 18, 32, 200)


for name, fill, rim, alpha in (
        ("ButtonStandard.png", (52, 60, 86), (150, 160, 190), 255),
        ("ButtonPressed.png", (24, 70, 74), (120, 200, 196), 255),
        ("ButtonActive.png", (180, 132, 40), (250, 226, 150), 255),
        ("ButtonDisabled.png", (70, 70, 70), (110, 110, 110), 160)):
    tarn_png.write(os.path.join(HERE, name), W, H, bar(fill, rim, alpha), gamma=False)
tarn_png.write(os.path.join(HERE, "ButtonHovered.png"), W * 4, H * 2, sheet, gamma=False)
tarn_png.write(os.path.join(HERE, "MenuPanel.png"), 64, 64, panel, gamma=False)

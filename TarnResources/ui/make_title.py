#!/usr/bin/env python3
"""Writes the title screen's pictures (Menus/Title.level.ot shows them) and
the press-start screen's logos (ui/Menus/EngagementUiDesc.level.ot):
- TitleBackground.png, 320 x 180, opaque: a dusk sky from deep blue at the
  top to a warm orange near the bottom, over a dark band of hills;
- TitleLogo.png, 256 x 128: a gold diamond with a dark rim on a transparent
  ground, and a pale bar through its middle (also the press-start screen's
  logo for a language without a logo of its own);
- EngagementLogoEn.png and EngagementLogoFr.png, 512 x 176: that diamond
  over a ribbon that carries the game's subtitle in the language, in
  capitals of the system font (SystemFont.fnt and its page): on a blue
  ribbon "THE LAKE BELOW", on a red one "LE LAC EN CONTREBAS".
No gAMA chunk: the textures are drawn as their bytes say. Deterministic, so
rerunning it rewrites the same bytes:

    python3 TarnResources/ui/make_title.py
"""
import math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
import tarn_png
from tarn_font import font, text_coverage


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


LOGO_W, LOGO_H = 512, 176
RIBBON_TOP, RIBBON_BOTTOM = 138, 172


def localized_logo(text, ribbon, glyphs, page):
    cover, width = text_coverage(text, glyphs, page)
    left = (LOGO_W - width) // 2
    # The font's 19-pixel line centred in the ribbon.
    top = (RIBBON_TOP + RIBBON_BOTTOM - 19) // 2
    half = width // 2 + 28

    def pixel(x, y):
        if y < 128 and 128 <= x < 384:
            c = logo(x - 128, y)
            if c[3]:
                return c
        if RIBBON_TOP <= y < RIBBON_BOTTOM:
            # Notched ends: a V cut into each end of the ribbon.
            notch = 10 - abs(y - (RIBBON_TOP + RIBBON_BOTTOM - 1) / 2) * 10 / 17
            d = abs(x - 255.5)
            if d <= half - notch:
                a = cover.get((x - left, y - top), 0)
                if a:
                    return mix(ribbon, (250, 244, 228), a / 255) + (255,)
                rim = y < RIBBON_TOP + 2 or y >= RIBBON_BOTTOM - 2
                return (mix(ribbon, (250, 200, 70), 0.6) if rim else ribbon) + (255,)
        return (0, 0, 0, 0)

    return pixel


glyphs, page = font()
tarn_png.write(os.path.join(HERE, "EngagementLogoEn.png"), LOGO_W, LOGO_H, localized_logo("THE LAKE BELOW", (36, 64, 150), glyphs, page), gamma=False)
tarn_png.write(os.path.join(HERE, "EngagementLogoFr.png"), LOGO_W, LOGO_H, localized_logo("LE LAC EN CONTREBAS", (156, 36, 48), glyphs, page), gamma=False)
tarn_png.write(os.path.join(HERE, "TitleBackground.png"), 320, 180, background, gamma=False)
tarn_png.write(os.path.join(HERE, "TitleLogo.png"), 256, 128, logo, gamma=False)

#!/usr/bin/env python3
"""Writes UI.png, the skin of the plain UI widgets: 196 x 326 RGBA, a column
of cells 196 wide and 43 high whose 6-texel borders keep their size on
screen while the edges and the centre stretch:
- row 0 (y 0): the window frame, a slate border with a light inner edge
  around a translucent blue-grey centre;
- rows 1 and 2 (y 43, 86): panels, the same frame darker and lighter;
- row 3 (y 129): a button under the mouse, light blue;
- row 4 (y 172): a button, mid blue-grey;
- row 5 (y 215): an edit box with the focus, white inside a blue border;
- row 6 (y 258): an edit box, white inside a grey border;
- y 301: the check box, unchecked at (0, 301, 25, 25) and checked at
  (25, 301, 25, 25), a tick drawn in dark green.
Everything else is transparent. The corners are rounded by one texel.

Beside it, the two halves of the circular gauge, 64 x 64, a half ring of
radii 20 to 30 about the centre on the right side (x >= 32), anti-aliased
over one texel: GaugeHalfEmpty.png dark grey, GaugeHalfFull.png white (the
gauge tints it).

No gAMA chunks: the textures are drawn as their bytes say. Deterministic,
so rerunning it rewrites the same bytes:

    python3 TarnResources/ui/make_ui_skin.py
"""
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
import tarn_png

WIDTH, CELL, BORDER = 196, 43, 6
HEIGHT = 7 * CELL + 25

# Per row: outer border, inner edge, centre (RGBA).
ROWS = [
    ((52, 64, 84, 255), (150, 170, 200, 255), (70, 86, 112, 220)),
    ((36, 44, 58, 255), (90, 104, 128, 255), (48, 58, 76, 230)),
    ((90, 104, 128, 255), (190, 204, 224, 255), (120, 136, 160, 230)),
    ((40, 80, 150, 255), (200, 225, 255, 255), (110, 160, 230, 255)),
    ((40, 56, 80, 255), (150, 170, 200, 255), (80, 104, 140, 255)),
    ((40, 90, 200, 255), (120, 160, 240, 255), (255, 255, 255, 255)),
    ((110, 110, 110, 255), (170, 170, 170, 255), (250, 250, 250, 255)),
]
CLEAR = (0, 0, 0, 0)


def cell(x, y, outer, inner, centre):
    right, bottom = WIDTH - 1 - x, CELL - 1 - y
    edge = min(x, y, right, bottom)
    if min(x, right) == 0 and min(y, bottom) == 0:
        return CLEAR  # the rounded corner
    if edge < 2:
        return outer
    if edge < 3:
        return inner
    return centre


def check_box(x, y, checked):
    if x in (0, 24) or y in (0, 24):
        return (60, 60, 60, 255)
    if checked:
        # A tick: down from (5, 12) to (10, 18), then up to (20, 6).
        if 5 <= x <= 10 and abs(y - (12 + (x - 5) * 6 / 5)) <= 1.6:
            return (20, 120, 40, 255)
        if 10 <= x <= 20 and abs(y - (18 - (x - 10) * 12 / 10)) <= 1.6:
            return (20, 120, 40, 255)
    return (245, 245, 245, 255)


def pixel(x, y):
    row = y // CELL
    if row < len(ROWS):
        return cell(x, y - row * CELL, *ROWS[row])
    by = y - len(ROWS) * CELL
    if x < 25:
        return check_box(x, by, False)
    if x < 50:
        return check_box(x - 25, by, True)
    return CLEAR


def half_ring(colour):
    def pixel(x, y):
        dx, dy = x + 0.5 - 32, y + 0.5 - 32
        if dx < 0:
            return CLEAR
        r = (dx * dx + dy * dy) ** 0.5
        cover = max(0.0, min(1.0, r - 19.5, 30.5 - r))
        return colour[:3] + (int(round(colour[3] * cover)),)
    return pixel


tarn_png.write(os.path.join(HERE, "UI.png"), WIDTH, HEIGHT, pixel, gamma=False)
tarn_png.write(os.path.join(HERE, "GaugeHalfEmpty.png"), 64, 64, half_ring((70, 70, 78, 255)), gamma=False)
tarn_png.write(os.path.join(HERE, "GaugeHalfFull.png"), 64, 64, half_ring((255, 255, 255, 255)), gamma=False)

#!/usr/bin/env python3
"""Writes the textures of the editor controls (archive "Editor"), RGBA with
no gAMA chunk (drawn as their bytes say):
- Ui/SliderBg.png, 16 x 16: the slider's bar, a 3-texel dark frame around a
  light centre (the slider tints it green for its fill);
- Ui/border_resize_x.png, 7 x 32: the vertical sizer strip, a grey ridge
  with three grip dots in its middle (rows 20 to 31 hold the dots);
- Ui/border_resize_y.png, 32 x 7: the same strip lying down;
- Ui/ShadowBorder.png, 16 x 16: a soft black shadow fading to its edges;
- Icon/16-arrow-down.png, Icon/16-arrow-right.png, 16 x 16: dark arrows;
- Icon/icon_ui_clear.png, 16 x 16: a white cross on a grey disc;
- Icon/open-close-open.png, Icon/open-close-close.png, 12 x 12: dark grey
  arrows (right: open the group; down: close it), light enough that the
  bar colour tinting them still shows them on the bar;
- Icon/Document-icon.png, 16 x 16: a page with a folded corner (the
  picture of a dragged editor panel);
- Icon/toolbar-toggled.png, 32 x 32: the pressed look behind a toggled
  command button, a light blue square with a darker rim;
- Icon/unknonw32.png, 32 x 32: a command without an icon, a white question
  mark on a grey rounded square;
- Icon/MoreOption32.png, 16 x 32: the "More..." button, three dark dots
  down a light strip;
- Icon/icon_curve_*.png, 32 x 32: the nineteen commands of the curve
  edition windows, a dark drawing on a light rounded square: the selection
  commands (remove, select all, align, focus, debug), the interpolation
  modes (smooth, linear, constant, break, keep aligned, loop), the seven
  shape presets drawn as their curves, and the discretisation step.
Deterministic, so rerunning it rewrites the same bytes:

    python3 TarnResources/Editor/make_editor_textures.py
"""
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
import tarn_png

CLEAR = (0, 0, 0, 0)


def slider(x, y):
    edge = min(x, y, 15 - x, 15 - y)
    if edge == 0:
        return (60, 64, 72, 255)
    if edge < 3:
        return (120, 126, 138, 255)
    return (236, 238, 242, 255)


def strip_x(x, y):
    # Across the strip: dark sides, a light ridge in the middle.
    shade = (90, 150, 190, 200, 150, 120, 90)[x]
    if x in (2, 4) and y in (22, 25, 28):
        return (50, 54, 60, 255)
    return (shade, shade, shade + 8, 255)


def shadow(x, y):
    edge = min(x, y, 15 - x, 15 - y)
    return (0, 0, 0, min(255, 40 + edge * 28))


def arrow(x, y, down):
    # A triangle 10 wide and 5 high about the centre.
    u, v = (x, y) if down else (y, x)
    if 5 <= v <= 9 and abs(u - 7.5) <= 9 - v + 0.5:
        return (40, 44, 52, 255)
    return CLEAR


def clear_icon(x, y):
    dx, dy = x - 7.5, y - 7.5
    if dx * dx + dy * dy > 7.5 * 7.5:
        return CLEAR
    if abs(dx - dy) < 1.2 or abs(dx + dy) < 1.2:
        if abs(dx) < 4.5 and abs(dy) < 4.5:
            return (255, 255, 255, 255)
    return (130, 134, 142, 255)


def open_close(x, y, down):
    # A triangle 8 wide and 4 high about the centre.
    u, v = (x, y) if down else (y, x)
    if 4 <= v <= 7 and abs(u - 5.5) <= 7 - v + 0.5:
        return (64, 68, 76, 255)
    return CLEAR


def document(x, y):
    if x < 2 or x > 13 or y < 1 or y > 14:
        return CLEAR
    fold = x + 10 - y
    if fold > 19:
        return CLEAR
    if fold == 19 or x in (2, 13) or y in (1, 14) or (x == 9 and y <= 5) or (y == 5 and x >= 9):
        return (70, 76, 88, 255)
    if y in (7, 9, 11) and 4 <= x <= 11:
        return (150, 156, 168, 255)
    return (246, 246, 242, 255)


def toggled(x, y):
    edge = min(x, y, 31 - x, 31 - y)
    if edge < 2:
        return (40, 96, 160, 255)
    return (120, 170, 225, 200)


# A question mark on a 7 x 9 grid, scaled by 2 and centred in 32 x 32.
QUESTION = [
    "..###..",
    ".#...#.",
    ".....#.",
    "....#..",
    "...#...",
    "...#...",
    ".......",
    "...#...",
    ".......",
]


def unknown(x, y):
    # Rounded corners: the three texels nearest each corner stay clear.
    if min(x, 31 - x) + min(y, 31 - y) < 2:
        return CLEAR
    gx, gy = (x - 9) // 2, (y - 7) // 2
    if 0 <= gx < 7 and 0 <= gy < 9 and x >= 9 and y >= 7 and QUESTION[gy][gx] == "#":
        return (255, 255, 255, 255)
    return (110, 114, 122, 255)


def more(x, y):
    for cy in (8, 16, 24):
        dx, dy = x - 7.5, y - cy
        if dx * dx + dy * dy <= 2.6 * 2.6:
            return (40, 44, 52, 255)
    return (214, 218, 226, 255)


# --- the curve editor's icons: strokes over a light rounded square ---------------------------

INK = (36, 52, 96, 255)
ACCENT = (200, 40, 40, 255)
PAPER = (228, 232, 238, 255)


def _segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    qx, qy = ax + t * dx - px, ay + t * dy - py
    return (qx * qx + qy * qy) ** 0.5


def curve_icon(strokes, dots=(), accent_strokes=()):
    """strokes: polylines in a 0..1 square (y up); dots: filled squares."""

    def to_px(u, v):
        return 5.0 + u * 21.0, 26.0 - v * 21.0

    lines = [[to_px(u, v) for (u, v) in s] for s in strokes]
    accents = [[to_px(u, v) for (u, v) in s] for s in accent_strokes]
    squares = [to_px(u, v) for (u, v) in dots]

    def pixel(x, y):
        if min(x, 31 - x) + min(y, 31 - y) < 2:
            return CLEAR
        cx, cy = x + 0.5, y + 0.5
        for sx, sy in squares:
            if abs(cx - sx) <= 2.0 and abs(cy - sy) <= 2.0:
                return ACCENT
        for group, colour in ((accents, ACCENT), (lines, INK)):
            for line in group:
                for a, b in zip(line, line[1:]):
                    if _segment_distance(cx, cy, a[0], a[1], b[0], b[1]) <= 1.1:
                        return colour
        return PAPER

    return pixel


def sampled(f, n=24):
    return [(i / n, f(i / n)) for i in range(n + 1)]


CURVE_ICONS = {
    "remove": curve_icon([[(0.1, 0.1), (0.9, 0.9)], [(0.1, 0.9), (0.9, 0.1)]]),
    "select": curve_icon([[(0.05, 0.05), (0.95, 0.05), (0.95, 0.95), (0.05, 0.95), (0.05, 0.05)]], dots=[(0.3, 0.4), (0.7, 0.6)]),
    "align": curve_icon([[(0.0, 0.5), (1.0, 0.5)]], dots=[(0.15, 0.5), (0.5, 0.5), (0.85, 0.5)]),
    "focus": curve_icon([[(0.0, 0.3), (0.0, 0.0), (0.3, 0.0)], [(0.7, 0.0), (1.0, 0.0), (1.0, 0.3)],
                         [(1.0, 0.7), (1.0, 1.0), (0.7, 1.0)], [(0.3, 1.0), (0.0, 1.0), (0.0, 0.7)]], dots=[(0.5, 0.5)]),
    "debug": curve_icon([sampled(lambda t: 0.5 + 0.35 * (1 - 2 * t) * (1 - 2 * t) * (1 if t < 0.5 else -1))],
                        dots=[(0.0, 0.85), (0.25, 0.6), (0.5, 0.5), (0.75, 0.4), (1.0, 0.15)]),
    "bezier_mode": curve_icon([sampled(lambda t: 3 * t * t - 2 * t * t * t)], dots=[(0.0, 0.0), (1.0, 1.0)],
                              accent_strokes=[[(0.0, 0.0), (0.4, 0.0)], [(1.0, 1.0), (0.6, 1.0)]]),
    "linear_mode": curve_icon([[(0.0, 0.1), (0.4, 0.8), (1.0, 0.3)]], dots=[(0.4, 0.8)]),
    "constant_mode": curve_icon([[(0.0, 0.2), (0.5, 0.2), (0.5, 0.8), (1.0, 0.8)]], dots=[(0.0, 0.2), (0.5, 0.8)]),
    "break_mode": curve_icon([sampled(lambda t: 0.9 - 1.6 * abs(t - 0.5) ** 1.5)], dots=[(0.5, 0.9)],
                             accent_strokes=[[(0.5, 0.9), (0.2, 0.6)], [(0.5, 0.9), (0.8, 0.6)]]),
    "link_mode": curve_icon([[(0.1, 0.1), (0.9, 0.9)]], dots=[(0.5, 0.5)],
                            accent_strokes=[[(0.1, 0.1), (0.3, 0.3)], [(0.7, 0.7), (0.9, 0.9)]]),
    "infinit_mode": curve_icon([[(0.5 + 0.45 * __import__("math").sin(a / 24 * 6.2832),
                                  0.5 + 0.3 * __import__("math").sin(a / 24 * 12.5664)) for a in range(25)]]),
    "linearTop": curve_icon([[(0.0, 1.0), (1.0, 1.0)]]),
    "linear": curve_icon([[(0.0, 0.0), (1.0, 1.0)]]),
    "linearInv": curve_icon([[(0.0, 1.0), (1.0, 0.0)]]),
    "parable": curve_icon([sampled(lambda t: t * t)]),
    "parableInv": curve_icon([sampled(lambda t: 1 - t * t)]),
    "s": curve_icon([sampled(lambda t: 3 * t * t - 2 * t * t * t)]),
    "sInv": curve_icon([sampled(lambda t: 1 - (3 * t * t - 2 * t * t * t))]),
    "step": curve_icon([[(0.0, 0.0), (0.25, 0.0), (0.25, 0.33), (0.5, 0.33), (0.5, 0.66), (0.75, 0.66), (0.75, 1.0), (1.0, 1.0)]]),
}


def write(path, width, height, pixel):
    tarn_png.write(os.path.join(HERE, path), width, height, pixel, gamma=False)


write("Ui/SliderBg.png", 16, 16, slider)
write("Ui/border_resize_x.png", 7, 32, strip_x)
write("Ui/border_resize_y.png", 32, 7, lambda x, y: strip_x(y, x))
write("Ui/ShadowBorder.png", 16, 16, shadow)
write("Icon/16-arrow-down.png", 16, 16, lambda x, y: arrow(x, y, True))
write("Icon/16-arrow-right.png", 16, 16, lambda x, y: arrow(x, y, False))
write("Icon/icon_ui_clear.png", 16, 16, clear_icon)
write("Icon/open-close-open.png", 12, 12, lambda x, y: open_close(x, y, False))
write("Icon/open-close-close.png", 12, 12, lambda x, y: open_close(x, y, True))
write("Icon/Document-icon.png", 16, 16, document)
write("Icon/toolbar-toggled.png", 32, 32, toggled)
write("Icon/unknonw32.png", 32, 32, unknown)
write("Icon/MoreOption32.png", 16, 32, more)
for name, pixel in CURVE_ICONS.items():
    write("Icon/icon_curve_%s.png" % name, 32, 32, pixel)

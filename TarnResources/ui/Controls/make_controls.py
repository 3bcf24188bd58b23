#!/usr/bin/env python3
"""Writes the two control pictures of the game's input prompts, 8 x 4 grids
of 32 x 32 icons (256 x 128 RGBA, cell (c, r) at x = 32 c, y = 32 r), in the
cells the input definition list gives each key:
- ButtonControlsXOne.png, the pad: face buttons (0..3, 0) as green, red,
  blue and yellow discs, triggers (4, 5; 0) and shoulders (6, 7; 0) as grey
  bars (triggers taller), the two sticks (0, 1) and (1, 1) as rings (the
  right one with a dot), the pad's four directions (2..5, 1) as arrows,
  Start and Back (0, 2) and (1, 2) as small white and grey pills;
- ButtonControlsPcMouseKeyboard.png, the keyboard and mouse: the key frame
  behind keys without an icon (0, 0), the mouse with its left, right or
  middle button lit (3..5, 0), the wheel up and down (6, 7; 0), the arrow
  keys (0..3, 1), Page up, Page down, Begin and End as keys with a bar at
  the top, the bottom, the left or the right (4..7, 1), Backspace, Return,
  Shift, Space and Tab as keys with their own mark (0..4, 2), "None" as an
  empty dashed frame (5, 3) and the mouse's forward and back buttons (6, 7;
  3).
Deterministic, no gAMA chunk:

    python3 TarnResources/ui/Controls/make_controls.py
"""
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
sys.dont_write_bytecode = True
import tarn_png

CELL = 32
CLEAR = (0, 0, 0, 0)
WHITE = (240, 240, 240, 255)
GREY = (130, 130, 140, 255)
DARK = (40, 40, 48, 255)


def disc(x, y, r):
    return (x - 15.5) ** 2 + (y - 15.5) ** 2 <= r * r


def ring(x, y, outer, inner):
    d = (x - 15.5) ** 2 + (y - 15.5) ** 2
    return inner * inner <= d <= outer * outer


def box(x, y, x0, y0, x1, y1):
    return x0 <= x <= x1 and y0 <= y <= y1


def arrow(x, y, direction):
    # A triangle pointing up, turned for the other directions.
    u, v = {"up": (x, y), "down": (x, 31 - y), "left": (y, x), "right": (y, 31 - x)}[direction]
    return 8 <= v <= 23 and abs(u - 15.5) <= (v - 8) * 0.5 + 0.5


def key_frame(x, y):
    if box(x, y, 3, 3, 28, 28):
        return WHITE if not box(x, y, 5, 5, 26, 26) else DARK
    return None


def pad(x, y, c, r):
    face = {(0, 0): (60, 180, 75, 255), (1, 0): (210, 50, 50, 255), (2, 0): (50, 100, 220, 255), (3, 0): (230, 200, 40, 255)}
    if (c, r) in face:
        return WHITE if disc(x, y, 13) and not disc(x, y, 11) else face[(c, r)] if disc(x, y, 11) else CLEAR
    if (c, r) in ((4, 0), (5, 0)):
        return GREY if box(x, y, 8, 4, 23, 27) else CLEAR
    if (c, r) in ((6, 0), (7, 0)):
        return GREY if box(x, y, 4, 11, 27, 20) else CLEAR
    if (c, r) == (0, 1):
        return WHITE if ring(x, y, 13, 10) else CLEAR
    if (c, r) == (1, 1):
        return WHITE if ring(x, y, 13, 10) or disc(x, y, 4) else CLEAR
    dirs = {(2, 1): "up", (3, 1): "down", (4, 1): "left", (5, 1): "right"}
    if (c, r) in dirs:
        return WHITE if arrow(x, y, dirs[(c, r)]) else CLEAR
    if (c, r) == (0, 2):
        return WHITE if box(x, y, 7, 12, 24, 19) else CLEAR
    if (c, r) == (1, 2):
        return GREY if box(x, y, 7, 12, 24, 19) else CLEAR
    return CLEAR


def mouse(x, y, lit):
    if not (box(x, y, 9, 4, 22, 27) and ((x - 15.5) ** 2 / 42.25 + (y - 15.5) ** 2 / 132.25 <= 1)):
        return CLEAR
    if y < 13:
        part = "left" if x < 15 else "right" if x > 16 else "middle"
        if part == lit:
            return (230, 160, 40, 255)
    return WHITE if y != 13 and x not in (15, 16) or y > 13 else DARK


def keyboard(x, y, c, r):
    marks = {
        (4, 1): lambda: box(x, y, 8, 8, 23, 10),
        (5, 1): lambda: box(x, y, 8, 21, 23, 23),
        (6, 1): lambda: box(x, y, 8, 8, 10, 23),
        (7, 1): lambda: box(x, y, 21, 8, 23, 23),
        (0, 2): lambda: arrow(x, y, "left") and x < 16,
        (1, 2): lambda: box(x, y, 20, 9, 22, 18) or box(x, y, 9, 16, 22, 18),
        (2, 2): lambda: arrow(x, y, "up") and y < 17 or box(x, y, 13, 16, 18, 22),
        (3, 2): lambda: box(x, y, 8, 19, 23, 21),
        (4, 2): lambda: box(x, y, 8, 14, 23, 16) or box(x, y, 21, 10, 23, 20),
    }
    if (c, r) == (0, 0):
        return key_frame(x, y) or CLEAR
    if (c, r) in ((3, 0), (4, 0), (5, 0)):
        return mouse(x, y, {3: "left", 4: "right", 5: "middle"}[c])
    if (c, r) in ((6, 0), (7, 0)):
        return WHITE if arrow(x, y, "up" if c == 6 else "down") and box(x, y, 10, 0, 21, 31) else CLEAR
    if r == 1 and c < 4:
        frame = key_frame(x, y)
        if frame is None:
            return CLEAR
        return WHITE if arrow(x, y, ("up", "down", "left", "right")[c]) and box(x, y, 9, 9, 22, 22) else frame
    if (c, r) in marks:
        frame = key_frame(x, y)
        return CLEAR if frame is None else WHITE if marks[(c, r)]() else frame
    if (c, r) == (5, 3):
        edge = box(x, y, 3, 3, 28, 28) and not box(x, y, 5, 5, 26, 26)
        return GREY if edge and (x + y) % 6 < 3 else CLEAR
    if (c, r) in ((6, 3), (7, 3)):
        return WHITE if arrow(x, y, "right" if c == 6 else "left") else CLEAR
    return CLEAR


def sheet(draw):
    return lambda x, y: draw(x % CELL, y % CELL, x // CELL, y // CELL)


tarn_png.write(os.path.join(HERE, "ButtonControlsXOne.png"), 8 * CELL, 4 * CELL, sheet(pad), gamma=False)
tarn_png.write(os.path.join(HERE, "ButtonControlsPcMouseKeyboard.png"), 8 * CELL, 4 * CELL, sheet(keyboard), gamma=False)

"""The system font of the UI generators (TarnResources/ui/make_*.py), read
from TarnResources/ui/SystemFont.fnt and its page, to write text into
pictures:

    import tarn_font
    glyphs, page = tarn_font.font()
    cover, width = tarn_font.text_coverage("TARN", glyphs, page)  # cover[(x, y)] = 0..255
"""
import os

import tarn_png

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TarnResources", "ui")


def font():
    # The system font's glyphs: code -> (x, y, width, height, xoffset, yoffset, xadvance).
    glyphs = {}
    with open(os.path.join(HERE, "SystemFont.fnt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("char "):
                v = dict(field.split("=") for field in line.split()[1:])
                glyphs[int(v["id"])] = tuple(int(v[k]) for k in ("x", "y", "width", "height", "xoffset", "yoffset", "xadvance"))
    _, _, page = tarn_png.read(os.path.join(HERE, "SystemFont_0.png"))
    return glyphs, page


def text_coverage(text, glyphs, page):
    # The text's coverage (0..255) per pixel of its line, and the line's width.
    width = sum(glyphs[ord(c)][6] for c in text)
    cover = {}
    pen = 0
    for c in text:
        gx, gy, gw, gh, ox, oy, adv = glyphs[ord(c)]
        for y in range(gh):
            for x in range(gw):
                a = page[gy + y][gx + x][3]
                if a:
                    key = (pen + ox + x, oy + y)
                    cover[key] = max(cover.get(key, 0), a)
        pen += adv
    return cover, width

#!/usr/bin/env python3
"""Writes the engine's default font, SystemFont.fnt and its page
SystemFont_0.png, beside this script: DejaVu Sans at 16 pixels rasterised
into the BMFont text form that the engine reads (the info, common, page,
chars count and char lines; no kerning).

Glyphs: printable ASCII (32 to 126), the whole printable Latin-1 block
(160 to 255: the letters French, German, Italian and Spanish write, the
guillemets, the inverted marks, the non-breaking space), the ligatures oe
and OE, capital Y with diaeresis, the euro sign, the typographic quotes,
dashes and ellipsis, the Russian alphabet (1024 to 1119), every character
of the shipped texts (../Texts/*.csv, so that a new sentence cannot ask for
a glyph the font lacks), and glyph 127, a hollow box drawn for characters
the font lacks. Each glyph is
white, its coverage in the alpha channel, packed in rows with one clear
texel around it; the page has no gAMA chunk (drawn as its bytes say).

The files are committed: run this only to change them (it needs Debian's
fonts-dejavu-core and python3-pil), then look at the page and commit both.
Deterministic for one Pillow and FreeType:

    /usr/bin/python3 TarnResources/ui/make_system_font.py
"""
import os, sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
import tarn_png

FACE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
SIZE = 16
PAGE_WIDTH = 256
PAD = 1
MISSING = 127

EXTRA = "\u0152\u0153\u0178\u20ac\u2018\u2019\u201c\u201d\u2013\u2014\u2026"


def text_codes():
    # Every character of every cell of the shipped texts.
    folder = os.path.join(HERE, "..", "Texts")
    codes = set()
    for name in sorted(os.listdir(folder)):
        if name.endswith(".csv"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                codes |= {ord(c) for c in f.read() if c not in "\r\n"}
    return codes


CODES = sorted(set(range(32, 127)) | set(range(160, 256)) | {ord(c) for c in EXTRA} | set(range(1024, 1120))
               | text_codes() | {MISSING})


def main():
    font = ImageFont.truetype(FACE, SIZE)
    ascent, descent = font.getmetrics()
    line_height = ascent + descent
    cap = font.getbbox("M")
    glyphs = []
    for code in CODES:
        if code == MISSING:
            # A hollow box the size of a capital M.
            left, top, right, bottom = cap
            advance = round(font.getlength("M"))
            width, height = advance - 2, bottom - top
            image = Image.new("L", (width, height), 0)
            ImageDraw.Draw(image).rectangle((0, 0, width - 1, height - 1), outline=255)
            glyphs.append((code, image, 1, top, advance))
            continue
        char = chr(code)
        advance = round(font.getlength(char))
        # Drawn on a roomy canvas with the pen at (SIZE, 0), the top of the
        # line; the ink's box gives the glyph's offsets from the pen.
        canvas = Image.new("L", (advance + 3 * SIZE, line_height + SIZE), 0)
        ImageDraw.Draw(canvas).text((SIZE, 0), char, font=font, fill=255)
        box = canvas.getbbox()
        if box is None:
            glyphs.append((code, None, 0, 0, advance))  # a space: no picture
            continue
        left, top, right, bottom = box
        glyphs.append((code, canvas.crop(box), left - SIZE, top, advance))

    # Shelves, tallest first, so that rows waste little height.
    order = sorted((g for g in glyphs if g[1] is not None), key=lambda g: (-g[1].size[1], g[0]))
    placed, x, y, row = {}, PAD, PAD, 0
    for code, image, _, _, _ in order:
        w, h = image.size
        if x + w + PAD > PAGE_WIDTH:
            x, y, row = PAD, y + row + PAD, 0
        placed[code] = (x, y)
        x += w + PAD
        row = max(row, h)
    height = 1
    while height < y + row + PAD:
        height *= 2

    alpha = Image.new("L", (PAGE_WIDTH, height), 0)
    for code, image, _, _, _ in order:
        alpha.paste(image, placed[code])
    pixels = alpha.load()
    tarn_png.write(os.path.join(HERE, "SystemFont_0.png"), PAGE_WIDTH, height,
                   lambda px, py: (255, 255, 255, pixels[px, py]), gamma=False)

    lines = [
        'info face="DejaVu Sans" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=%d,%d'
        % (SIZE, PAD, PAD),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (line_height, ascent, PAGE_WIDTH, height),
        'page id=0 file="SystemFont_0.png"',
        "chars count=%d" % len(glyphs),
    ]
    for code, image, left, top, advance in glyphs:
        x, y = placed.get(code, (0, 0))
        w, h = image.size if image is not None else (0, 0)
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15"
                     % (code, x, y, w, h, left, top, advance))
    with open(os.path.join(HERE, "SystemFont.fnt"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


main()

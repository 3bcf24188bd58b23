#!/usr/bin/env python3
"""Writes the terrain layers of the first play level into its level file.

The terrain object "Terrain" of TarnResources/Levels/Road/Road.level.ot
holds four input layers of 128 x 128 points over 256 x 256 m (2 m apart,
x fastest), whose blocks this script rewrites in place:

    Heights  metres above the terrain's position: flat under the courtyard
             (below its floor), the road running south, hills rising beyond
             the walls
    Ground   RGBA ground colours: red paints the second floor texture of the
             terrain material (the road's dirt and the trodden ground by the
             walls); the rest is grass
    Stones   one byte a point: where the scattered stones may lie (none in
             the courtyard, by the walls or on the road)
    Grass    one byte a point: how densely grass grows, on the slopes beyond
             the trodden ground, thinning out towards the far hills (none on
             the road or the bare patches)

Everything else in the level is written by hand. The values are rounded so
that a run gives the same bytes on any machine; running it twice changes
nothing:

    python3 tools/make_road_level.py            # rewrites the level
    python3 tools/make_road_level.py --check    # exit 1 if it would change
"""

import base64
import math
import struct
import sys
from pathlib import Path

LEVEL = Path(__file__).resolve().parent.parent / "TarnResources/Levels/Road/Road.level.ot"

POINTS = 128
SIZE = 256.0
SPACING = SIZE / POINTS
# The terrain object's position: the courtyard's centre is the world origin.
ORIGIN_X = -128.0
ORIGIN_Z = -128.0
# The height under the courtyard floor (y = 0) and the road.
FLOOR = -0.25
# Bytes per base64 line, as the engine's text saver cuts binary blocks.
CHUNK = 2048


def smoothstep(a, b, v):
    t = min(max((v - a) / (b - a), 0.0), 1.0)
    return t * t * (3.0 - 2.0 * t)


def road_weight(x, z):
    """1 on the road's middle, 0 away from it: the road leaves the courtyard
    through the south parapet and winds south."""
    if z > -6.0:
        return 0.0
    middle = 7.0 * math.sin(z * 0.035) * smoothstep(10.0, 40.0, -z)
    across = (x - middle) / 4.5
    return math.exp(-across * across) * smoothstep(-6.0, -9.0, z)


def height(x, z):
    d = max(abs(x), abs(z))
    hills = 9.0 + 5.0 * math.sin(x * 0.045 + 1.3) * math.cos(z * 0.052) + 3.0 * math.sin((x - z) * 0.027)
    hills += 0.06 * max(0.0, d - 60.0)
    h = FLOOR + smoothstep(14.0, 55.0, d) * hills
    road = smoothstep(0.15, 0.7, road_weight(x, z))
    h_road = FLOOR - 0.01 * max(0.0, -z - 10.0)
    return h + (h_road - h) * road


def ground(x, z):
    d = max(abs(x), abs(z))
    red = 255.0 * smoothstep(0.2, 0.6, road_weight(x, z))
    # Trodden ground just outside the walls.
    red = max(red, 200.0 * (1.0 - smoothstep(9.0, 14.0, d)))
    # Bare patches on the hills.
    red = max(red, 150.0 * smoothstep(0.75, 0.95, bare_patch(x, z)) * smoothstep(20.0, 30.0, d))
    return int(round(red))


def bare_patch(x, z):
    return math.sin(x * 0.09 + 0.7) * math.cos(z * 0.081 - 0.4)


def grass(x, z):
    d = max(abs(x), abs(z))
    cover = smoothstep(10.0, 15.0, d) * (1.0 - smoothstep(40.0, 52.0, d))
    cover *= 1.0 - smoothstep(0.02, 0.2, road_weight(x, z))
    cover *= 1.0 - smoothstep(0.6, 0.8, bare_patch(x, z))
    return int(round(255.0 * cover))


def stones(x, z):
    d = max(abs(x), abs(z))
    if d < 16.0 or road_weight(x, z) > 0.05:
        return 0
    patch = 0.5 + 0.5 * math.sin(x * 0.11 + 2.1) * math.cos(z * 0.093)
    return int(round(255.0 * smoothstep(0.35, 0.8, patch) * smoothstep(16.0, 24.0, d)))


def layers():
    heights, colours, mask, blades = [], bytearray(), bytearray(), bytearray()
    for j in range(POINTS):
        z = ORIGIN_Z + j * SPACING
        for i in range(POINTS):
            x = ORIGIN_X + i * SPACING
            # Quarter-centimetre steps: the same float on every machine.
            heights.append(round(height(x, z) * 256.0) / 256.0)
            colours += bytes((ground(x, z), 0, 0, 0))
            mask.append(stones(x, z))
            blades.append(grass(x, z))
    return heights, bytes(colours), bytes(mask), bytes(blades)


def blob(data):
    chunks = [data[k:k + CHUNK] for k in range(0, len(data), CHUNK)]
    lines = ["HeightMap(bin)=LEN %d CHUNKS %d CHUNKSIZE %d" % (len(data), len(chunks), CHUNK)]
    lines += ["Chunk%d=%s" % (k, base64.b64encode(c).decode("ascii")) for k, c in enumerate(chunks)]
    return lines


def float_text(v):
    # As the engine's text saver writes a float: nine significant digits.
    text = "%.9g" % struct.unpack("<f", struct.pack("<f", v))[0]
    return text


def replace_layer(lines, name, data, trailer=None):
    """The layer block whose display name is name: its point counts, its
    blob and (for heights) the minimum and maximum after it."""
    for k in range(2, len(lines) - 1):
        if lines[k] == "s|(null)=" + name and lines[k + 1].startswith("HeightMap(bin)=") and lines[k - 1].startswith("u|(null)=") \
                and lines[k - 2].startswith("u|(null)="):
            end = k + 2
            while end < len(lines) and lines[end].startswith("Chunk"):
                end += 1
            block = ["u|(null)=%d" % POINTS, "u|(null)=%d" % POINTS, lines[k]] + blob(data)
            if trailer is not None:
                block += trailer
                end += len(trailer)
            lines[k - 2:end] = block
            return
    sys.exit("make_road_level: no layer named '%s' in %s" % (name, LEVEL))


def main():
    heights, colours, mask, blades = layers()
    lines = LEVEL.read_text().split("\n")
    height_bytes = struct.pack("<%df" % len(heights), *heights)
    replace_layer(lines, "Heights", height_bytes, ["f|(null)=" + float_text(min(heights)), "f|(null)=" + float_text(max(heights))])
    replace_layer(lines, "Ground", colours)
    replace_layer(lines, "Stones", mask)
    replace_layer(lines, "Grass", blades)
    text = "\n".join(lines)
    if "--check" in sys.argv[1:]:
        sys.exit(0 if text == LEVEL.read_text() else 1)
    if text != LEVEL.read_text():
        LEVEL.write_text(text)
    print("make_road_level: %s: heights %.2f to %.2f m, %d stone points, %d grass points" %
          (LEVEL.name, min(heights), max(heights), sum(1 for m in mask if m), sum(1 for g in blades if g)))


if __name__ == "__main__":
    main()

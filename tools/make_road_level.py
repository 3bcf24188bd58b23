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

It also places the animated walker that idles by the gate ("GateWalker",
an oCAnimatedMeshGo of Meshes/Walker.meshsrc looping
Animations/WalkerIdle.animsrc from the start), adding its class, its object
and its place in the level's object list when the level lacks them, and
rewriting its block otherwise.

It also places the level's progression objects: its current chapter
("Chapter", chapter 0) and three detectors of the hero ("AchievementTrigger"
a few steps north of the spawn, "UnlockTrigger" and "CheckpointTrigger" in
the courtyard's south half), each firing one game call once when the hero
walks in: the achievement "ACH_TARGET" (row 25), technic items 0 and 9 made
purchasable, and a level change through the checkpoint "CheckPoint_Start".
Each object and call is found again by the comment line before its block.

It also writes the level's navigation: the navigation generator
("Navigation", an oCDetourHmGenerator taking every height point, walkable
with area flags 1 and 2) among the terrain's generators, and the
multi-tile navigation mesh "RoadNavMesh" over the courtyard and the
slopes around it, with no tile built: TarnCook bakes its tiles into the
cooked level.

It also places the pursuer and the hero's body node (tools/road_pursuer.py),
and the top camera of the game pipeline's top view (tools/road_topview.py).

It also places the gate cutscene and hangs it on the gate's zone
(tools/road_gate_cinematic.py).

It also places the walking course in the courtyard's south-west corner,
out of the follow camera's view from the spawn and off the detectors: a
40 degree ramp ("Ramp", wood), a 0.4 m ledge ("Ledge", stone) and a 0.2 m
kerb ("Kerb", stone), static collision objects of the game's "Ground" group
with their surface kinds, for the game's characters to climb, fall off and
step over. And it gives the terrain its surface kinds for the game's
characters: two character-interaction effectors on the ground layer, grass
where the layer paints nothing and dirt where its red paints the road.

It also places the way into the arena up the road beyond the gate
(tools/road_arena_gate.py).

It also places the shop keeper and his trigger, which opens the shop
(tools/road_shop.py), and the second chapter's checkpoint that the in-game
menu's world map travels through (tools/road_world_map.py).
The road's quest with its two objectives and their targets' hints, the old
crate with its life bar and the talking stranger come from tools/road_hud.py
(its texts in Texts/RoadQuests.csv), the two training posts on the
courtyard's west side, off the heroes' ways, from tools/road_posts.py.

It also places the play view: the arena camera "ArenaCamera" and the
staging volume "ArenaStaging" over the whole level that makes it the
scene's camera while the hero is inside (the sample hero's follow camera
is hidden and no longer its normal camera).

Everything else in the level is written by hand. The values are rounded so
that a run gives the same bytes on any machine; running it twice changes
nothing:

    python3 tools/make_road_level.py            # rewrites the level
    python3 tools/make_road_level.py --check    # exit 1 if it would change
"""

import base64
import math
import re
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.dont_write_bytecode = True
import road_arena_gate  # noqa: E402
import road_gate_cinematic  # noqa: E402
import road_heroes  # noqa: E402
import road_hud  # noqa: E402
import road_pursuer  # noqa: E402
import road_posts  # noqa: E402
import road_pursuer_widgets  # noqa: E402
import road_shop  # noqa: E402
import road_topview  # noqa: E402
import road_world_map  # noqa: E402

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


# The walker by the gate: inside the courtyard, east of the painted mark
# before the gate (0, 0.5, 6.5), turned to face the courtyard (-Z), where the
# hero sees it from its spawn.
WALKER_NAME = "GateWalker"
WALKER_POSITION = (2.25, 0.0, 6.0)
# x, y, z, w: half a turn about +Y.
WALKER_ROTATION = (0.0, 1.0, 0.0, 0.0)
WALKER_CLASS = "oCAnimatedMeshGo[112459610](1.0)<[5722]"


def walker_block(index, geometry_class):
    """The walker's object block: a static mesh object's fields, then the
    animation, its start speed and whether it plays on start."""
    position = ["f|(null)=" + float_text(v) for v in WALKER_POSITION + WALKER_ROTATION]
    return ["// The walker idling by the gate: its idle loop plays from the start.",
            "SingleObject%d=C%d" % (index, walker_class_index(None)), "{",
            "b|(null)=0", "s|(null)=" + WALKER_NAME, "s|(null)=", "b|(null)=0", "b|(null)=1", "b|(null)=1", "b|(null)=1",
            "u|FlagsMgrVersion=0", "u|Flags=0", "b|(null)=0", "s|=", "s|=",
            "f|=1", "f|=1", "f|=1", "f|=1", "f|=1", "f|=1", "b|=0", "b|=0", "s|(null)=", "s|(null)="] + position + [
            "Geometry=C%d" % geometry_class, "{",
            "b|(null)=0", "s|(null)=Meshes", "s|(null)=Walker.meshsrc", "f|(null)=1", "f|(null)=1", "f|(null)=1",
            "b|m_bCastsShadow=1", "b|m_bReceivesShadow=1", "b|m_bSelfIllum=0", "s|m_sRenderPassName=",
            "f|(null)=0", "f|(null)=0", "u|Vector.Length=0",
            "b|m_bConstrainedToUniformScale=1", "b|m_bRestrictedToUniformScale=0", "b|m_bReserved=1", "}",
            "b|m_bSaveRuntimePosition=0", "b|m_bSaveRuntimeOrientation=0", "u|m_bIgnoredByMerge=2",
            "s|(null)=Animations", "s|(null)=WalkerIdle.animsrc", "f|m_fStartSpeed=1", "b|m_bPlayOnStart=1", "}"]


_walker_class = [None]


def walker_class_index(lines):
    if lines is not None:
        _walker_class[0] = None
        for line in lines:
            if line.startswith("*Class") and line.endswith("=" + WALKER_CLASS):
                _walker_class[0] = int(line[len("*Class"):line.index("=")])
    return _walker_class[0]


def find_line(lines, prefix, start=0):
    for k in range(start, len(lines)):
        if lines[k].startswith(prefix):
            return k
    sys.exit("make_road_level: no line '%s...' in %s" % (prefix, LEVEL))


def block_end(lines, start):
    """The line closing the object block that starts at start."""
    end = start
    depth = 0
    while True:
        if lines[end] == "{":
            depth += 1
        elif lines[end] == "}":
            depth -= 1
            if depth == 0:
                return end
        end += 1


def place_walker(lines):
    """Adds the walker's class, object and list entry if missing, then
    writes its block (the level's main object table is the third)."""
    tables = [k for k, line in enumerate(lines) if line.startswith("*Classes=")]
    if len(tables) < 3:
        sys.exit("make_road_level: %s has no level object table" % LEVEL)
    table = tables[2]
    classes = int(lines[table][len("*Classes="):])
    geometry = None
    for k in range(table + 1, table + 1 + classes):
        if lines[k].split("=", 1)[1].startswith("oCGoCptGeometry["):
            geometry = int(lines[k][len("*Class"):lines[k].index("=")])
    if walker_class_index(lines[table:table + 1 + classes]) is None:
        lines.insert(table + 1 + classes, "*Class%d=%s" % (classes, WALKER_CLASS))
        lines[table] = "*Classes=%d" % (classes + 1)
        classes += 1
        walker_class_index(lines[table:table + 1 + classes])
    objects_at = find_line(lines, "*Objects=", table)
    objects = int(lines[objects_at][len("*Objects="):])
    # The walker's index: the object whose block names it, else a new last one.
    index = None
    for k, line in enumerate(lines):
        if line == "s|(null)=" + WALKER_NAME and k >= 2 and lines[k - 2] == "{" and lines[k - 3].startswith("SingleObject"):
            index = int(lines[k - 3][len("SingleObject"):lines[k - 3].index("=")])
    if index is None:
        index = objects
        lines.insert(objects_at + 1 + objects, "*SingleObject%d=C%d" % (index, walker_class_index(None)))
        lines[objects_at] = "*Objects=%d" % (objects + 1)
        level_at = find_line(lines, "*a_pLevel=", objects_at)
        length_at = find_line(lines, "u|Vector.Length=", level_at)
        count = int(lines[length_at][len("u|Vector.Length="):])
        lines.insert(length_at + 1 + count, "Vector[%d]=&%d" % (count, index))
        lines[length_at] = "u|Vector.Length=%d" % (count + 1)
        lines[level_at:level_at] = walker_block(index, geometry)
        return
    start = find_line(lines, "SingleObject%d=" % index)
    if lines[start - 1].startswith("// The walker idling"):
        start -= 1
    end = block_end(lines, start)
    lines[start:end + 1] = walker_block(index, geometry)


# The progression objects: classes added to the level's object table when
# missing, then each object found by its marker comment, else appended.
PROGRESSION_CLASSES = [
    "oISerializableCall0[8230](1.1)<[1941868]",
    "oIGameCall[8235](1.1)<[8230]",
    "oCDetectorGo[8220](1.3)<[5488622]",
    "oCK7LoadLevelGameCall[294595974](1.1)<[8235]",
    "oCK7UnlockShopItemGameCall[295883650](1.1)<[8235]",
    "oCK7ProgressAchievementGameCall[301249808](1.0)<[8235]",
    "oCK7CurrentChapterGo[303311442](1.0)<[5488623]",
]
# The hero's position counts: a box of half extents (x, y, z) about the centre.
TRIGGERS = [
    # name, centre, half extents, the call's marker
    ("AchievementTrigger", (5.5, 1.0, 2.5), (1.5, 1.5, 1.0), "achievement"),
    ("UnlockTrigger", (0.0, 1.0, -3.0), (1.0, 1.5, 1.0), "unlock"),
    ("CheckpointTrigger", (-3.5, 1.0, -3.5), (1.0, 1.5, 1.0), "checkpoint"),
]
TECHNICS = 22
UPGRADES = 20
ACHIEVEMENT_ROW = 25  # "ACH_TARGET"


def object_head(name, visible):
    """A game object's fields as the engine's text saver writes them."""
    return ["b|(null)=0", "s|(null)=" + name, "s|(null)=", "b|(null)=0", "b|(null)=1", "b|(null)=1",
            "b|(null)=%d" % (1 if visible else 0), "u|FlagsMgrVersion=0", "u|Flags=0", "b|(null)=0", "s|=", "s|=",
            "f|=1", "f|=1", "f|=1", "f|=1", "f|=1", "f|=1", "b|=0", "b|=0"]


def call_block(kind):
    head = ["b|(null)=1", "f|m_fDelay=0"]
    if kind == "achievement":
        return "oCK7ProgressAchievementGameCall", head + ["i|=%d" % ACHIEVEMENT_ROW]
    if kind == "unlock":
        flags = ["u|Array.Length=%d" % TECHNICS] + ["b|=%d" % (1 if k in (0, 9) else 0) for k in range(TECHNICS)]
        flags += ["u|Array.Length=%d" % UPGRADES] + ["b|=0"] * UPGRADES
        return "oCK7UnlockShopItemGameCall", head + flags
    return "oCK7LoadLevelGameCall", head + ["s|(null)=Levels", "s|(null)=Road\\\\Road.level.ot", "i|(null)=2",
                                           "s|(null)=level:CheckPoint_Start"]


def signal(calls):
    return ["u|(null)=1", "u|Vector.Length=%d" % len(calls)] + ["Vector[%d]=&%d" % (k, c) for k, c in enumerate(calls)] + \
        ["u|(null)=1", "b|(null)=0"]


def detector_block(name, centre, half, call):
    position = ["f|(null)=" + float_text(v) for v in centre + (0.0, 0.0, 0.0, 1.0)]
    return object_head(name, True) + position + ["b|(null)=1"] + signal([call]) + signal([]) + signal([]) + \
        ["u|(null)=2", "i|(null)=0"] + ["f|(null)=" + float_text(v) for v in half] + ["b|(null)=1", "(null)=C%d" % 0, "{",
        "u|Vector.Length=1", "i|(null)=2", "s|(null)=" + road_heroes.TARGET, "}", "b|(null)=0"]


def class_index(lines, table, text):
    """The index of the class in the object table, added when missing."""
    classes = int(lines[table][len("*Classes="):])
    for k in range(table + 1, table + 1 + classes):
        if lines[k].split("=", 1)[1] == text:
            return int(lines[k][len("*Class"):lines[k].index("=")])
    lines.insert(table + 1 + classes, "*Class%d=%s" % (classes, text))
    lines[table] = "*Classes=%d" % (classes + 1)
    return classes


def place_object(lines, table, marker, class_name, body, listed):
    """Writes the object whose block follows the marker comment, or appends
    it (and to the level's object list when listed); returns its index."""
    classes = int(lines[table][len("*Classes="):])
    cls = None
    for k in range(table + 1, table + 1 + classes):
        if lines[k].split("=", 1)[1].startswith(class_name + "["):
            cls = int(lines[k][len("*Class"):lines[k].index("=")])
    comment = "// " + marker
    if comment in lines:
        start = lines.index(comment)
        index = int(lines[start + 1][len("SingleObject"):lines[start + 1].index("=")])
        end = block_end(lines, start + 1)
        lines[start:end + 1] = [comment, "SingleObject%d=C%d" % (index, cls), "{"] + body(index) + ["}"]
        return index
    objects_at = find_line(lines, "*Objects=", table)
    index = int(lines[objects_at][len("*Objects="):])
    lines.insert(objects_at + 1 + index, "*SingleObject%d=C%d" % (index, cls))
    lines[objects_at] = "*Objects=%d" % (index + 1)
    level_at = find_line(lines, "*a_pLevel=", objects_at)
    if listed:
        length_at = find_line(lines, "u|Vector.Length=", level_at)
        count = int(lines[length_at][len("u|Vector.Length="):])
        lines.insert(length_at + 1 + count, "Vector[%d]=&%d" % (count, index))
        lines[length_at] = "u|Vector.Length=%d" % (count + 1)
    lines[level_at:level_at] = [comment, "SingleObject%d=C%d" % (index, cls), "{"] + body(index) + ["}"]
    return index


def place_progression(lines):
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    for text in PROGRESSION_CLASSES:
        class_index(lines, table, text)
    goptr_list = class_index(lines, table, "oCGoPtrList[286099591](1.0)<[1941868]")
    place_object(lines, table, "The level's chapter: the first.", "oCK7CurrentChapterGo",
                 lambda index: object_head("Chapter", False) + ["i|m_eChapter=0"], True)
    calls = {}
    for _, _, _, kind in TRIGGERS:
        class_name, body = call_block(kind)
        calls[kind] = place_object(lines, table, "The %s trigger's call." % kind, class_name, lambda index, b=body: b, False)
    for name, centre, half, kind in TRIGGERS:
        block = [line if line != "(null)=C0" else "(null)=C%d" % goptr_list for line in detector_block(name, centre, half, calls[kind])]
        place_object(lines, table, "The %s trigger: once, when the hero walks in." % kind, "oCDetectorGo",
                     lambda index, b=block: b, True)


# The navigation mesh: x and z from -38.4 to 38.4 m, 4 x 4 tiles of 64
# cells of 0.3 m (19.2 m), so its bounds are whole tiles over the 64 m
# around the courtyard; y from -1 to 8 m (the hills inside reach about 7 m).
# Agent: radius 0.6 m (2 cells), height 2 m (10 cells of 0.2 m), climb
# 0.4 m (2 cells).
NAV_NAME = "RoadNavMesh"
NAV_HALF = 38.4
NAV_BOTTOM, NAV_TOP = -1.0, 8.0
# Area flags 1 and 2: the game's walkable ground.
NAV_GENERATOR_FLAGS = 6
NAV_CLASSES = {
    "generator": "oCDetourHmGenerator[284590083](1.2)<[284589907]",
    "multi": "oCBasicDetourMultiTileNavMeshGo[228675113](1.0)<[6034]",
    "mesh": "oCDetourNavMeshByTiles[230441925](1.14)<[1941868]",
    "config": "oCDetourNavMeshConfig[23044913](1.2)<[1941868]",
}


def floats(*values):
    return ["f|(null)=" + float_text(v) for v in values]


def ints(*values):
    return ["i|(null)=%d" % v for v in values]


def generator_block(index, classes):
    """Enabled, the selector record (the terrain's main layer), its name,
    the area-flag set (version 0), the resolution step (1, 1)."""
    return ["// The terrain's navigation: every height point, walkable ground.",
            "SingleObject%d=C%d" % (index, classes["generator"]), "{",
            "b|(null)=1", "(null)=C%d" % classes["selector"], "{", "u|(null)=0", "u|(null)=0", "}",
            "s|(null)=Navigation", "u|(null)=0", "u|(null)=%d" % NAV_GENERATOR_FLAGS, "u|(null)=1", "u|(null)=1", "}"]


def multi_block(index, mesh_index, classes):
    """The multi-tile object: its mesh, an unused position, no tile."""
    return ["// The navigation mesh the main road walks on: TarnCook bakes its tiles.",
            "SingleObject%d=C%d" % (index, classes["multi"]), "{"] + object_head(NAV_NAME, True) + [
            "(null)=&%d" % mesh_index] + floats(0, 0, 0) + ["u|Width=0", "u|Height=0", "u|Vector.Length=0", "}"]


def mesh_block(index, classes, half=NAV_HALF, bottom=NAV_BOTTOM, top=NAV_TOP):
    """The tile mesh (1.14) with its configuration (1.2); grid not laid.
    Its bounds: x and z within half of the origin, y from bottom to top."""
    lo = (-half, bottom, -half)
    hi = (half, top, half)
    lines = ["SingleObject%d=C%d" % (index, classes["mesh"]), "{"]
    # Built tiles, polygons a tile, reserved, grid valid, debug offset,
    # inner boundaries, grid built.
    lines += ints(0, 0) + ["b|(null)=0", "b|(null)=0"] + floats(0.1) + ["b|(null)=0", "b|(null)=0"]
    lines += floats(*lo) + floats(*hi)
    lines += ["b|(null)=1", "b|(null)=0", "b|(null)=0", "b|(null)=0", "b|(null)=0"] + floats(0.01) + ["b|(null)=1"]
    lines += floats(*lo) + floats(*hi)
    # Cell, cell height, slope, height / climb / radius in cells, edge,
    # simplification, region areas, vertices a polygon, detail sampling.
    lines += ["(null)=C%d" % classes["config"], "{"]
    lines += floats(0.3, 0.2, 45) + ints(10, 2, 2, 12) + floats(1.3) + ints(64, 400, 6) + floats(0.3, 0.04)
    lines += floats(*lo) + floats(*hi) + ints(256, 256, 5, 64, 8, 20) + floats(2, 0.4, 0.6) + ["}"]
    # All static shapes, grid stamp, capacity, tile counts, next link id,
    # no rebuild at run time, enabled.
    lines += ["b|(null)=1"] + ints(0, 0, 0, 0) + ["u|(null)=0", "b|(null)=0", "b|(null)=1", "}"]
    return lines


def object_index(lines, name, class_name_line=None):
    for k, line in enumerate(lines):
        if line == "s|(null)=" + name and k >= 3 and lines[k - 2] == "{" and lines[k - 3].startswith("SingleObject"):
            return int(lines[k - 3][len("SingleObject"):lines[k - 3].index("=")])
    return None


def block_range(lines, start):
    """The object block at start with its comment line, as a slice."""
    end = block_end(lines, start)
    if start > 0 and lines[start - 1].startswith("// "):
        start -= 1
    return start, end + 1


def add_object(lines, table, class_index_value, level_object):
    objects_at = find_line(lines, "*Objects=", table)
    objects = int(lines[objects_at][len("*Objects="):])
    lines.insert(objects_at + 1 + objects, "*SingleObject%d=C%d" % (objects, class_index_value))
    lines[objects_at] = "*Objects=%d" % (objects + 1)
    if level_object:
        level_at = find_line(lines, "*a_pLevel=", objects_at)
        length_at = find_line(lines, "u|Vector.Length=", level_at)
        count = int(lines[length_at][len("u|Vector.Length="):])
        lines.insert(length_at + 1 + count, "Vector[%d]=&%d" % (count, objects))
        lines[length_at] = "u|Vector.Length=%d" % (count + 1)
    return objects


def dependencies(lines):
    """The levels this one depends on (its links' second list), in order:
    [(path, identifier)]."""
    at = lines.index("*a_pLinks=C1") + 2
    at += 1 + int(lines[at][len("u|Vector.Length="):]) * 7
    count = int(lines[at][len("u|Vector.Length="):])
    out = []
    for k in range(count):
        entry = lines[at + 1 + 7 * k:at + 8 + 7 * k]
        out.append((entry[2][len("s|(null)="):], tuple(int(v.split("=")[1]) for v in entry[3:7])))
    return out


def set_dependencies(lines, levels):
    """The levels this one depends on, [(path, identifier)]: the streamer
    loads them first, and templates there are named by their short id."""
    at = lines.index("*a_pLinks=C1") + 2
    at += 1 + int(lines[at][len("u|Vector.Length="):]) * 7
    count = int(lines[at][len("u|Vector.Length="):])
    entries = ["u|Vector.Length=%d" % len(levels)]
    for path, identifier in levels:
        entries += ["u|=1", "s|(null)=Levels", "s|(null)=" + path] + ["u|m_u32Val%d=%d" % (k + 1, v) for k, v in enumerate(identifier)]
    lines[at:at + 1 + 7 * count] = entries


def depend(lines, path, identifier):
    """Adds a dependency on the level at path, when missing."""
    levels = dependencies(lines)
    if path not in [p for p, _ in levels]:
        set_dependencies(lines, levels + [(path, identifier)])


def blocks_of(lines, start, end):
    """Each object block between start and end: index -> (first line with
    its comments, last line)."""
    out = {}
    k = start
    while k < end:
        m = re.match(r"^SingleObject(\d+)=C\d+$", lines[k])
        if m:
            first = k
            while first > start and lines[first - 1].startswith("//"):
                first -= 1
            last = block_end(lines, k + 1)
            out[int(m.group(1))] = (first, last)
            k = last + 1
        else:
            k += 1
    return out


def remove_objects(lines, names):
    """Takes the named objects out of the level's object table, with the
    objects only they reference (their own components), then renumbers the
    others in their order: the table, the blocks, every reference and the
    level's object list. Names the level lacks are skipped, so that a second
    run changes nothing; returns how many objects went."""
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    objects_at = find_line(lines, "*Objects=", table)
    level_at = find_line(lines, "*a_pLevel=", objects_at)
    blocks = blocks_of(lines, objects_at, level_at)
    refs = {index: {int(r) for line in lines[first:last + 1] for r in re.findall(r"=&(\d+)$", line)}
            for index, (first, last) in blocks.items()}
    level_end = block_end(lines, level_at + 1)
    level_refs = {int(r) for line in lines[level_at:level_end + 1] for r in re.findall(r"=&(\d+)$", line)}
    gone = {object_index(lines, name) for name in names} - {None}
    if not gone:
        return 0
    # Own components: referenced by gone objects and by nothing that stays.
    grown = True
    while grown:
        grown = False
        for index in sorted(set().union(*(refs[g] for g in gone)) - gone):
            others = [o for o in blocks if o not in gone and index in refs[o]]
            if not others and index not in level_refs:
                gone.add(index)
                grown = True
    count = int(lines[objects_at][len("*Objects="):])
    kept = [k for k in range(count) if k not in gone]
    new = {old: k for k, old in enumerate(kept)}
    for index in gone:
        for other in kept:
            if index in refs[other]:
                sys.exit("make_road_level: object %d is still referenced by object %d" % (index, other))
    classes = [lines[objects_at + 1 + k].split("=C")[1] for k in range(count)]
    renumber = lambda line: re.sub(r"=&(\d+)$", lambda m: "=&%d" % new[int(m.group(1))], line)
    out = lines[:objects_at] + ["*Objects=%d" % len(kept)] + ["*SingleObject%d=C%s" % (new[old], classes[old]) for old in kept]
    k = objects_at + 1 + count
    starts = {first: (index, last) for index, (first, last) in blocks.items()}
    while k < level_at:
        if k in starts:
            index, last = starts[k]
            if index not in gone:
                out += [("SingleObject%d=C%s" % (new[index], classes[index]) if re.match(r"^SingleObject\d+=C\d+$", line) else renumber(line))
                        for line in lines[k:last + 1]]
            k = last + 1
        else:
            out.append(lines[k])
            k += 1
    length_at = find_line(lines, "u|Vector.Length=", level_at)
    listed_count = int(lines[length_at][len("u|Vector.Length="):])
    listed = [int(lines[length_at + 1 + j].split("=&")[1]) for j in range(listed_count)]
    listed = [new[old] for old in listed if old not in gone]
    out += [renumber(line) for line in lines[level_at:length_at]] + ["u|Vector.Length=%d" % len(listed)] + \
        ["Vector[%d]=&%d" % (j, i) for j, i in enumerate(listed)]
    out += [renumber(line) for line in lines[length_at + 1 + listed_count:]]
    lines[:] = out
    return len(gone)


def write_block(lines, index, block):
    """The object's block replaced, or put before the level's list."""
    for k, line in enumerate(lines):
        if line.startswith("SingleObject%d=" % index):
            start, end = block_range(lines, k)
            lines[start:end] = block
            return
    level_at = find_line(lines, "*a_pLevel=")
    lines[level_at:level_at] = block


# The game's physics words the level's collision carries (Tarn's
# vocabulary): the "Ground" preset's group (Ground, Opaque, Path-finding)
# with a mask that still takes the sample hero's character (group 2), and
# the surface kinds' user-flag bits (bit 8 + kind).
GROUND_GROUP = 5121
WIDE_MASK = 65534
SURFACE_STONE = 1 << (8 + 4)
SURFACE_WOOD = 1 << (8 + 7)
RAMP_DEGREES = 40.0
COURSE = [
    # name, position, rotation about x (degrees), mesh and collision
    # sources, surface bits, the marker's description
    ("Ramp", (-1.4, 0.0, -5.6), RAMP_DEGREES, "RoadRamp", SURFACE_WOOD, "A 40 degree ramp rising south to 1.5 m, its back steeper"),
    ("Ledge", (-4.0, 0.0, -6.5), 0.0, "RoadLedge", SURFACE_STONE, "A 0.4 m ledge, higher than the game characters' step"),
    ("Kerb", (-6.5, 0.0, -3.8), 0.0, "RoadKerb", SURFACE_STONE, "A 0.2 m kerb, stepped over"),
]


def class_of(lines, table, name):
    """The index of the class named name in the object table."""
    classes = int(lines[table][len("*Classes="):])
    for k in range(table + 1, table + 1 + classes):
        if lines[k].split("=", 1)[1].startswith(name + "["):
            return int(lines[k][len("*Class"):lines[k].index("=")])
    sys.exit("make_road_level: no class %s in %s" % (name, LEVEL))


def course_block(name, position, degrees, source, surface, geometry, collision):
    half = math.radians(degrees) * 0.5
    rotation = (math.sin(half), 0.0, 0.0, math.cos(half))
    return object_head(name, True) + ["s|(null)=", "s|(null)="] + floats(*(position + rotation)) + [
        "Geometry=C%d" % geometry, "{", "b|(null)=0", "s|(null)=Meshes", "s|(null)=%s.meshsrc" % source] + floats(1, 1, 1) + [
        "b|m_bCastsShadow=1", "b|m_bReceivesShadow=1", "b|m_bSelfIllum=0", "s|m_sRenderPassName="] + floats(0, 0) + [
        "u|Vector.Length=0", "b|m_bConstrainedToUniformScale=1", "b|m_bRestrictedToUniformScale=0", "b|m_bReserved=1", "}",
        "b|m_bSaveRuntimePosition=0", "b|m_bSaveRuntimeOrientation=0", "u|m_bIgnoredByMerge=2",
        "Collision=C%d" % collision, "{", "b|(null)=0", "b|m_bFollowGoTransform=0", "s|(null)=Meshes", "s|(null)=%s.colsrc" % source,
        "b|(null)=1", "u|Version=1", "u|PresetId=4294967295", "u|Group=%d" % GROUND_GROUP, "u|Mask=%d" % WIDE_MASK,
        "u|(null)=3"] + floats(-3.40282347e+38, -3.40282347e+38, -3.40282347e+38, -3.40282347e+38, -3.40282347e+38, 0, 0, 0) + [
        "u|(null)=0", "u|(null)=%d" % surface, "// typeof(_oCTBitField)", "u|=0", "u|(null)=0", "}", "b|(null)=1"]


def place_course(lines):
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    geometry = class_of(lines, table, "oCGoCptGeometry")
    collision = class_of(lines, table, "oCGoCptStaticShapeList")
    for name, position, degrees, source, surface, marker in COURSE:
        block = course_block(name, position, degrees, source, surface, geometry, collision)
        place_object(lines, table, marker + ".", "oCStaticColMeshGO", lambda index, b=block: b, True)


# The terrain's surface kinds by ground sub-layer (layer 1): the kind
# (Tarn's surface flags: 1 grass, 3 dirt) and the marker's description.
SURFACES = [
    (0, 1, "Grass where the terrain's ground layer paints nothing."),
    (1, 3, "Dirt where the ground layer's red paints the road."),
]
SURFACE_CLASSES = [
    "oIHmLayerEffector[295343955](1.1)<[1941868]",
    "oCHmCharacterInteractionLayerEffector[295349987](1.1)<[295343955]",
]


def place_surfaces(lines):
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    for text in SURFACE_CLASSES:
        class_index(lines, table, text)
    effector = class_index(lines, table, SURFACE_CLASSES[1])
    selector = class_index(lines, table, "oCHmInputLayerSelector[285232512](1.0)<[1941868]")
    terrain = object_index(lines, "Terrain")
    # The terrain's effector list: the last list of its block.
    t_start, t_end = block_range(lines, find_line(lines, "SingleObject%d=" % terrain))
    length_at = max(k for k in range(t_start, t_end) if lines[k].startswith("u|Vector.Length="))
    count = int(lines[length_at][len("u|Vector.Length="):])
    indices = [int(lines[length_at + 1 + k].split("=&")[1]) for k in range(count)]
    while len(indices) < len(SURFACES):
        index = add_object(lines, table, effector, False)
        length_at = max(k for k in range(*block_range(lines, find_line(lines, "SingleObject%d=" % terrain)))
                        if lines[k].startswith("u|Vector.Length="))
        lines.insert(length_at + 1 + len(indices), "Vector[%d]=&%d" % (len(indices), index))
        lines[length_at] = "u|Vector.Length=%d" % (len(indices) + 1)
        indices.append(index)
    for index, (sub_layer, kind, marker) in zip(indices, SURFACES):
        write_block(lines, index, ["// " + marker, "SingleObject%d=C%d" % (index, effector), "{",
                                   "(null)=C%d" % selector, "{", "u|(null)=1", "u|(null)=%d" % sub_layer, "}",
                                   "i|(null)=%d" % kind, "i|(null)=0", "b|(null)=0", "}"])


def place_navigation(lines):
    tables = [k for k, line in enumerate(lines) if line.startswith("*Classes=")]
    table = tables[2]
    classes = {key: class_index(lines, table, text) for key, text in NAV_CLASSES.items()}
    classes["selector"] = class_index(lines, table, "oCHmInputLayerSelector[285232512](1.0)<[1941868]")
    # The generator: found by its terrain's list, else a new object.
    terrain = object_index(lines, "Terrain")
    terrain_at = find_line(lines, "SingleObject%d=" % terrain)
    t_start, t_end = block_range(lines, terrain_at)
    generator = None
    for k in range(t_start, t_end):
        if lines[k].startswith("Vector[") and lines[k].split("=&") and "=&" in lines[k]:
            other = int(lines[k].split("=&")[1])
            at = find_line(lines, "SingleObject%d=" % other)
            if lines[at].endswith("=C%d" % classes["generator"]):
                generator = other
    if generator is None:
        # The terrain's generator list: the one holding its physics terrain.
        physic = class_index(lines, table, "oCHmGeneratorPhysicTerrain[284590082](1.1)<[284589907]")
        for k in range(t_start, t_end):
            if lines[k].startswith("Vector[") and "=&" in lines[k]:
                other = int(lines[k].split("=&")[1])
                if lines[find_line(lines, "SingleObject%d=" % other)].endswith("=C%d" % physic):
                    length_at = k
                    while not lines[length_at].startswith("u|Vector.Length="):
                        length_at -= 1
                    break
        else:
            sys.exit("make_road_level: the terrain has no physics generator")
        offset = length_at - terrain_at
        generator = add_object(lines, table, classes["generator"], False)
        length_at = find_line(lines, "SingleObject%d=" % terrain) + offset
        count = int(lines[length_at][len("u|Vector.Length="):])
        lines.insert(length_at + 1 + count, "Vector[%d]=&%d" % (count, generator))
        lines[length_at] = "u|Vector.Length=%d" % (count + 1)
    write_block(lines, generator, generator_block(generator, classes))
    multi = object_index(lines, NAV_NAME)
    if multi is None:
        multi = add_object(lines, table, classes["multi"], True)
        mesh = add_object(lines, table, classes["mesh"], False)
    else:
        at = find_line(lines, "SingleObject%d=" % multi)
        mesh = int(lines[find_line(lines, "(null)=&", at)][len("(null)=&"):])
    write_block(lines, multi, multi_block(multi, mesh, classes))
    write_block(lines, mesh, mesh_block(mesh, classes))


# The play view: the arena camera "ArenaCamera" framing the hero from 6.2 m
# behind (yaw pi: it looks along +Z, so the hero's Up stays north) and
# 0.21 rad above, 1.2 m over its feet, with a 50 degree field of view; the
# staging volume "ArenaStaging" over the whole level makes it the scene's
# camera while the hero stands inside.
ARENA_CLASSES = ["oICameraInterfaceGo[278954308](1.0)<[6034]", "oCBasicCameraGo[279023367](1.0)<[278954308]",
                 "oCK7CameraArenaGo[278945440](1.21)<[279023367]", "oCCameraStagingGO[42242567](1.8)<[6034]"]
ARENA_FIELDS = [("MaxTargetSpeed", 5), ("DistInterval", (6.2, 6.2)), ("Pitch", 0.21), ("Fov", math.radians(50)), ("Yaw", math.pi),
                ("Near", 0.1), ("Far", 5000), ("TargetOffset", (0, 1.2, 0)), ("NominalDist", 6.2)]


def arena_block(index):
    f = dict(ARENA_FIELDS)
    fl = lambda name, v: "f|%s=%s" % (name, float_text(v))
    rows = [fl("m_fReservedA", 1), fl("m_fMaxTargetSpeed", f["MaxTargetSpeed"]), fl("m_fReservedB", 0.5)] + floats(1, 1, 1, 1, 0, 1, 0, 0, 0) + \
        [fl("m_fReservedF", 1), fl("m_fReservedG", 1)] + floats(*f["DistInterval"]) + \
        [fl("m_fPitch", f["Pitch"]), fl("m_fFov", f["Fov"]), fl("m_fYaw", f["Yaw"]), fl("m_fReservedH", 0), fl("m_fNear", f["Near"]),
         fl("m_fFar", f["Far"]), "u|Vector.Length=0", "u|Vector.Length=0", "b|m_bReservedI=0"] + floats(*f["TargetOffset"]) + floats(0, 0, 0) + \
        [fl("m_fZoomInSpeed", 4), fl("m_fZoomOutSpeed", 4), "i|(null)=2", "s|(null)=", "b|m_bReservedJ=0", "b|m_bMoveLookAtWithRail=1",
         "b|m_bUseLimits=1", fl("m_fRailOffset", 0), "b|m_bRailUseControlLine=1", fl("m_fRailProjectionAngle", 0), "u|m_eRailMode=0",
         "b|m_bRailSmooth=0", fl("m_fRailMaxSpeed", 6), "b|m_bRailNoMoveZone=0", fl("m_fRailNoMoveZoneHalfX", 4),
         fl("m_fRailNoMoveZoneHalfZ", 4), fl("m_fRoll", 0), "b|m_bReservedK=1", fl("m_fSpringStiffness", 70), "b|m_bNoMoveZone=0",
         fl("m_fNoMoveZoneHalfXZ", 0.2), fl("m_fNoMoveZoneBelow", 0.5), fl("m_fNoMoveZoneAbove", 0), fl("m_fLimitedMaxTargetSpeed", 4.45),
         fl("m_fNominalDist", f["NominalDist"])] + floats(1, 100, 50, 50) + \
        ["b|m_bForceExtentValues=0", fl("m_fFarSectorizationActivatorsDistance", 0), "b|m_bFarSectorizationActivators=0"] + \
        floats(0, 0) + ["b|m_bForcePosOffset=0"]
    return object_head("ArenaCamera", True) + floats(5.5, 0, 0, 0, 0, 0, 1) + rows


def staging_block(index):
    pointer = lambda name: ["i|(null)=2", "s|(null)=" + name]
    box = ["f|value[]=" + float_text(v) for v in (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)] + floats(-200, -50, -200, 200, 100, 200)
    return object_head("ArenaStaging", True) + pointer(road_heroes.TARGET) + pointer("level:ArenaCamera") + pointer("") + \
        ["f|m_fActivatorRadius=0.5", "f|m_fTransitionDuration=0", "i|m_iPriority=0", "b|m_bDetectionOnStart=1"] + box + \
        ["b|m_bOnlyWhenMasterLevelActive=0"] + pointer("") + ["f|m_fTransitionSpecificDuration=0"]


def place_arena_camera(lines):
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    for text in ARENA_CLASSES:
        class_index(lines, table, text)
    place_object(lines, table, "The play view: the arena camera.", "oCK7CameraArenaGo", arena_block, True)
    place_object(lines, table, "The arena camera's staging volume over the whole level.", "oCCameraStagingGO", staging_block, True)


def place_pursuer_widgets(lines):
    # The pursuer's lantern and health widget (tools/road_pursuer_widgets.py),
    # on a post of their own while the level has no pursuer.
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    owner = object_index(lines, "PursuerSettings")
    widgets = road_pursuer_widgets
    if owner is None:
        block = widgets.post_block(class_of(lines, table, "oCEntitySettings"))
        owner = place_object(lines, table, widgets.POST_MARKER, "oCEntitySpawnerGo", lambda index: block, True)
        widgets.place(lines, table, class_index, add_object, write_block, find_line, owner, "lantern post", "", "")
    else:
        widgets.place(lines, table, class_index, add_object, write_block, find_line, owner)


def main():
    heights, colours, mask, blades = layers()
    lines = LEVEL.read_text().split("\n")
    road_heroes.place_heroes(lines, [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2], class_index, place_object,
                             object_head, float_text, remove_objects, depend)
    place_walker(lines)
    place_progression(lines)
    place_navigation(lines)
    place_course(lines)
    place_surfaces(lines)
    road_pursuer.place_pursuer(lines, [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2], class_index,
                               place_object, object_head, float_text)
    place_arena_camera(lines)
    place_pursuer_widgets(lines)
    road_topview.place_top_camera(lines, [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2], class_index,
                                  place_object, object_head, float_text)
    road_arena_gate.place_gate(lines, [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2], class_index,
                               place_object, object_head, float_text, detector_block)
    road_gate_cinematic.place_gate_cinematic(lines, [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2], class_index,
                                             place_object, object_head, float_text, find_line, block_end)
    road_shop.place_shop(lines, [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2], class_index, place_object,
                         object_head, float_text, detector_block)
    road_world_map.place_world_map_checkpoint(lines, [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2], class_index,
                                              place_object, object_head, float_text)
    road_hud.place_hud_content(lines, [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2], class_index, place_object,
                               object_head, float_text, course_block, class_of, detector_block)
    road_posts.place_posts(lines, [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2], class_index, place_object,
                           object_head, float_text, course_block, class_of)
    height_bytes = struct.pack("<%df" % len(heights), *heights)
    replace_layer(lines, "Heights", height_bytes, ["f|(null)=" + float_text(min(heights)), "f|(null)=" + float_text(max(heights))])
    replace_layer(lines, "Ground", colours)
    replace_layer(lines, "Stones", mask)
    replace_layer(lines, "Grass", blades)
    text = "\n".join(lines)
    quests = LEVEL.parent.parent.parent / "Texts" / road_hud.TEXTS
    if "--check" in sys.argv[1:]:
        sys.exit(0 if text == LEVEL.read_text() and quests.exists() and quests.read_text() == road_hud.texts() else 1)
    if text != LEVEL.read_text():
        LEVEL.write_text(text)
    if not quests.exists() or quests.read_text() != road_hud.texts():
        quests.write_text(road_hud.texts())
    print("make_road_level: %s: the walker by the gate, the chapter, three triggers, the navigation, the walking course, the terrain's surfaces, the arena camera, the gate cutscene and the shop keeper; heights %.2f to %.2f m, %d stone points, %d grass points" %
          (LEVEL.name, min(heights), max(heights), sum(1 for m in mask if m), sum(1 for g in blades if g)))


if __name__ == "__main__":
    main()

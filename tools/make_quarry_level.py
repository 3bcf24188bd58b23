#!/usr/bin/env python3
"""Writes the second chapter's level, TarnResources/Levels/Quarry/Quarry.level.ot,
and the meshes of its ground, its cliffs and its standing stone.

The quarry is entered from the arena through the gap in its ring
(tools/arena_quarry_exit.py). Like the arena it takes from the first play
level (TarnResources/Levels/Road/Road.level.ot) its sun, ambient light,
sky, look, and the sample hero with its cameras and marker; the rest is
its own:

    Chapter             the level's chapter: the second (1)
    QuarryGround        a floor of flagstones, top face at y = 0, the
                        approach (8 m wide, from z = -24 to 0) and the yard
                        (32 m square, from z = 0 to 32), with collision
                        (Meshes/QuarryGround.meshsrc, .colsrc)
    QuarryCliffs        stone walls 5 m high along both sides of the
                        approach and round the yard (Meshes/QuarryCliffs.*)
    CheckPoint_Quarry   the entrance checkpoint at the approach's south end,
                        naming the quarry; on at start, so that arriving
                        makes it current; the hero starts on it, facing north
    QuarryStone         the standing stone in the middle of the yard: its
                        look (Meshes/StandingStone.meshsrc) and its
                        controller (settings 1.14: charge 0.3 to 1.5 s,
                        radius 2 to 5 m, put down 0.9 m ahead)

The yard's other content comes from modules of their own: each module named
in YARD_MODULES is imported and its place_yard(lines, table, helpers) called
after the stone, with helpers the dictionary of this script's writers
(class_index, place_object, object_head, float_text, floats, spawner_block,
writer, look). A module's stone_parts(lines, table, helpers, largest
radius), when it has one, returns components that join the stone's entity
(its controller is "Stone"). A module that is not there yet is skipped. A module's
yard_meshes(ground), when it has one, may cut the ground's slabs (a list of
((width, depth), (centre x, centre z)), top faces at y = 0) and returns the
mesh files of its own (name: lines). The quarry's quest (tools/quarry_quests.py)
has its sentences in Texts/Quests.csv, which this script writes too
(tools/quest_blocks.py).

The values are rounded so that a run gives the same bytes on any machine;
running it twice changes nothing:

    python3 tools/make_quarry_level.py            # rewrites the level
    python3 tools/make_quarry_level.py --check    # exit 1 if it would change
"""

import importlib
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.dont_write_bytecode = True
import arena_pickups  # noqa: E402
import enemy_templates  # noqa: E402
import make_arena_level as arena  # noqa: E402
import make_road_level as road  # noqa: E402
import quest_blocks  # noqa: E402
import road_arena_gate  # noqa: E402

RESOURCES = Path(__file__).resolve().parent.parent / "TarnResources"
LEVEL = RESOURCES / "Levels/Quarry/Quarry.level.ot"
LEVEL_PATH = "Quarry\\\\Quarry.level.ot"
KEPT = ["Sun", "Ambient", "Sky", "Brannic", "Gorvald", "Pipkin", "RoadLook", "ArenaCamera", "ArenaStaging"]
IDENTIFIER = (1364545869, 1364541778, 2852126723, 3722304991)
CHAPTER = 1
CHECKPOINT_NAME = "CheckPoint_Quarry"
# Where the hero comes in (and the checkpoint stands), facing +Z.
ENTRANCE = (0.0, 0.0, -20.0)
# The yard's standing stone.
STONE_AT = (0.0, 0.0, 14.0)
STONE_CHARGE = (0.3, 1.5)
STONE_RADIUS = (2.0, 5.0)
# The modules that add their content to the yard (see the docstring).
YARD_MODULES = ["quarry_movers", "quarry_camp", "quarry_hazards", "quarry_audio", "quarry_end", "quarry_quests", "quarry_saved_states", "quarry_slingers"]

APPROACH_WIDTH, APPROACH_FROM = 8.0, -24.0
YARD_SIZE = 32.0
CLIFF_HEIGHT, CLIFF_THICKNESS = 5.0, 1.0

CLASSES = {
    "chapter": "oCK7CurrentChapterGo[303311442](1.0)<[5488623]",
    "stone": "oCK7EntityCpntDolmarControllerSettings[269700632](1.14)<[207651625]",
}


def cliff_boxes():
    """The cliffs as boxes: (size x, y, z), (centre x, y, z)."""
    h, t = CLIFF_HEIGHT, CLIFF_THICKNESS
    half_yard, half_way = YARD_SIZE / 2, APPROACH_WIDTH / 2
    way = -APPROACH_FROM
    return [
        ((t, h, way), (-half_way - t / 2, h / 2, APPROACH_FROM / 2)),
        ((t, h, way), (half_way + t / 2, h / 2, APPROACH_FROM / 2)),
        ((t, h, YARD_SIZE), (-half_yard - t / 2, h / 2, YARD_SIZE / 2)),
        ((t, h, YARD_SIZE), (half_yard + t / 2, h / 2, YARD_SIZE / 2)),
        ((YARD_SIZE + 2 * t, h, t), (0.0, h / 2, YARD_SIZE + t / 2)),
        ((half_yard - half_way, h, t), (-(half_yard + half_way) / 2, h / 2, -t / 2)),
        ((half_yard - half_way, h, t), ((half_yard + half_way) / 2, h / 2, -t / 2)),
    ]


def meshes():
    boxes = []
    for size, at in cliff_boxes():
        boxes += ["shape box %g %g %g" % size, "at %g %g %g" % at]
    ground = []
    way = -APPROACH_FROM
    for size, at in (((APPROACH_WIDTH, way), (0.0, APPROACH_FROM / 2)), ((YARD_SIZE, YARD_SIZE), (0.0, YARD_SIZE / 2))):
        ground.append((size, at))
    files = {}
    for yard in yard_modules():
        files.update(yard.yard_meshes(ground) if hasattr(yard, "yard_meshes") else {})
    ground_mesh = ["# The quarry's ground: the approach (%g m wide) and the yard (%g m square), top face at y = 0." % (APPROACH_WIDTH, YARD_SIZE)]
    ground_col = ["# The quarry ground's collision: slabs 0.5 m thick whose tops are the floor's face."]
    for (w, d), (x, z) in ground:
        ground_mesh += ["shape plane %g %g %d" % (w, d, max(w, d) / 2), "at %g 0 %g" % (x, z), "material Materials/Flagstones.mat.ot"]
        ground_col += ["shape box %g 0.5 %g" % (w, d), "at %g -0.25 %g" % (x, z)]
    cliffs = ["# The quarry's cliffs: %g m high along the approach and round the yard;" % CLIFF_HEIGHT,
              "# written by tools/make_quarry_level.py."]
    for k in range(0, len(boxes), 2):
        cliffs += boxes[k:k + 2] + ["material Materials/Stone.mat.ot"]
    return files | {
        "QuarryGround.meshsrc": ground_mesh,
        "QuarryGround.colsrc": ground_col,
        "QuarryCliffs.meshsrc": cliffs,
        "QuarryCliffs.colsrc": ["# The quarry cliffs' collision: the boxes of QuarryCliffs.meshsrc."] + boxes,
        "StandingStone.meshsrc": ["# The standing stone hero 2 carries: an upright slab, its foot at y = 0.",
                                  "shape box 0.9 1.8 0.5", "at 0 0.9 0", "material Materials/Stone.mat.ot"],
    }


def retitle(lines):
    """The quarry's identifier, comment and heroes at the entrance."""
    out = arena.identify(lines, LEVEL_PATH, IDENTIFIER, "Quarry", "quarry",
                         ["The second chapter's level: the quarry. An approach between cliffs with",
                          "its entrance checkpoint, the heroes and the dog there facing north, and the yard",
                          "beyond with the standing stone in its middle."])
    arena.place_heroes(out, ENTRANCE)
    return out


def stone_cpnt(w):
    """The stone's controller, its current form: the settings head, the
    charge and radius intervals, the default element (Rock), the full-charge
    hold time, its component, the put-down distance and the two detectors."""
    return w.head("Stone", True) + road.floats(*STONE_CHARGE) + road.floats(*STONE_RADIUS) + ["i|(null)=0", "f|(null)=0.5"] + \
        w.picker("(null)") + ["f|(null)=0.899999976"] + w.picker("(null)") + w.picker("(null)")


def helpers(c, w):
    return {"class_index": road.class_index, "place_object": road.place_object, "object_head": road.object_head,
            "float_text": road.float_text, "floats": road.floats, "classes": c, "writer": w,
            "spawner_block": lambda name, at, own: road_arena_gate.spawner_block(c, road.object_head, road.float_text, name, at, own),
            "look": lambda mesh: w.head("Look", True) + arena_pickups.look(w, mesh)}


def build(road_lines):
    lines = retitle(arena.derive(road_lines, KEPT))
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    geometry = road.class_of(lines, table, "oCGoCptGeometry")
    collision = road.class_of(lines, table, "oCGoCptStaticShapeList")
    for key in CLASSES:
        road.class_index(lines, table, CLASSES[key])
    road.place_object(lines, table, "The level's chapter: the second.", "oCK7CurrentChapterGo",
                      lambda index: road.object_head("Chapter", False) + ["i|m_eChapter=%d" % CHAPTER], True)
    for name, marker in (("QuarryGround", "The quarry's ground: the approach and the yard."),
                         ("QuarryCliffs", "The quarry's cliffs.")):
        block = road.course_block(name, (0.0, 0.0, 0.0), 0.0, name, road.SURFACE_STONE, geometry, collision)
        road.place_object(lines, table, marker, "oCStaticColMeshGO", lambda index, b=block: b, True)

    classes = dict(road_arena_gate.CLASSES)
    classes.update({key: enemy_templates.CLASSES[key] for key in ("look", "value", "union")})
    classes.update(CLASSES)
    c = {key: road.class_index(lines, table, text) for key, text in classes.items()}
    w = enemy_templates.Writer(c, road.float_text)
    name = lambda key: classes[key][:classes[key].index("[")]
    h = helpers(c, w)

    checkpoint = road.place_object(lines, table, "The quarry's entrance checkpoint's component: the quarry, on at start.",
                                   name("checkpoint"),
                                   lambda index: road_arena_gate.replaceable(road_arena_gate.checkpoint_block(c, LEVEL_PATH)), False)
    road.place_object(lines, table, "The quarry's entrance checkpoint: arriving makes it current.", name("spawner"),
                      lambda index: h["spawner_block"](CHECKPOINT_NAME, ENTRANCE, [checkpoint]), True)
    shown = road.place_object(lines, table, "The look of the standing stone.", name("look"), lambda index: h["look"]("StandingStone"), False)
    controller = road.place_object(lines, table, "The standing stone's controller.", name("stone"), lambda index: stone_cpnt(w), False)
    parts = [shown, controller]
    for yard in yard_modules():
        parts += yard.stone_parts(lines, table, h, STONE_RADIUS[1]) if hasattr(yard, "stone_parts") else []
    road.place_object(lines, table, "The standing stone, in the middle of the yard.", name("spawner"),
                      lambda index: h["spawner_block"]("QuarryStone", STONE_AT, parts), True)

    for yard in yard_modules():
        yard.place_yard(lines, table, h)
    return "\n".join(lines)


def yard_modules():
    """The modules of YARD_MODULES that are there."""
    found = []
    for module in YARD_MODULES:
        try:
            found.append(importlib.import_module(module))
        except ModuleNotFoundError as error:
            if error.name != module:
                raise
    return found


def main():
    text = build(road.LEVEL.read_text().split("\n"))
    files = {LEVEL: text}
    files.update({RESOURCES / "Meshes" / n: "\n".join(t) + "\n" for n, t in meshes().items()})
    files[RESOURCES / "Texts" / quest_blocks.TEXTS] = quest_blocks.texts()
    if "--check" in sys.argv[1:]:
        sys.exit(0 if all(path.exists() and path.read_text() == content for path, content in files.items()) else 1)
    for path, content in files.items():
        path.parent.mkdir(parents=True, exist_ok=True)
        if not path.exists() or path.read_text() != content:
            path.write_text(content)
    print("make_quarry_level: %s: %d lines, chapter %d, the stone at %s" % (LEVEL.name, text.count("\n") + 1, CHAPTER, STONE_AT))


if __name__ == "__main__":
    main()

"""The quarry's camp, placed by tools/make_quarry_level.py (one of its yard
modules): a timed fight in a clearing of its own west of the approach,
entered from a sign on the approach.

    QuarryCamp      the camp area (1.6): "Quarry camp" (Texts/Camps.csv,
                    English and French), chapter 2, five categories (Time
                    0-300 s scoring 1000-0; Raiders beaten 0-3 scoring
                    0-1500; alerts, health lost and energy boosts), bronze
                    1000, silver 2000, gold 3000 at 250 badges each; its
                    entry CampEntry, its exits CampExit and CampAltExit
    CampSign        on the approach by its west cliff: "Sign", its
                    controller on QuarryCamp, and "Zone", a detector of the
                    hero's node within 2.5 m
    CampEntry       the clearing's south end, facing north: "Checkpoint"
                    (of the quarry) switches on "WaveClock", which 1.5 s
                    later (the level change behind the entry over) switches
                    on "Wave", an enemy wave of three of the wave's Grunts,
                    one from each of CampPoint1..3 around the entry; each
                    Grunt's death counts one point of Raiders beaten (its
                    template's "KillPoint", tools/enemy_templates.py); when
                    the last has fallen, "WaveEnd" switches on
                    "ScoringClock", which 0.1 s later (the last fall
                    counted) switches on "Scoring" (SHOW_SCORING on the
                    scene)
    CampPoint1..3   the wave's spawn points, 2 m north of the entry, west,
                    middle and east, facing south
    CampExit,       on the approach beside the sign, where the heroes come
    CampAltExit     back when the scoring screen closes (or the camp is left)
    QuarryCampGround, QuarryCampWalls
                    the clearing's flagstone floor (16 m square, centre
                    CLEARING) and its stone walls (Meshes/QuarryCamp*.meshsrc,
                    .colsrc, written here)

The quarry depends on the enemies level for the Grunt's template. Called
through place_yard(lines, table, helpers); the mesh files are written with
the level (checked with it under --check)."""

import sys
from pathlib import Path

import arena_waves
import enemy_templates
import make_arena_level as arena
import make_road_level as road
import quarry_movers
import road_arena_gate
import road_pursuer
import road_shop

MESHES = Path(__file__).resolve().parent.parent / "TarnResources" / "Meshes"
CLASSES = {
    "camp": "oCK7CampAreaGo[293894337](1.6)<[5488623]",
    "category": "oCK7CampScoringCategory[299428107](1.0)<[1941868]",
    "sign": "oCK7EntityCpntCampSignControllerSettings[293531960](1.2)<[207651625]",
    "increment": "oCK7EntityCpntCampValueIncrementSettings[299428105](1.1)<[207651625]",
    "wave": arena_waves.WAVE_CLASS,
    "type": arena_waves.TYPE_CLASS,
    "list": arena_waves.LIST_CLASS,
    "dummy": arena_waves.DUMMY_CLASS,
}
LEVEL_PATH = "Quarry\\\\Quarry.level.ot"
CAMP = "QuarryCamp"
TEXTS = "Camps.csv"
CHAPTER = 1
# The sign and the two exits on the approach; the clearing far west.
SIGN_AT = (-2.5, 0.0, -13.0)
SIGN_REACH = 2.5
EXIT_AT, ALT_EXIT_AT = (-1.5, 0.0, -11.0), (1.5, 0.0, -11.0)
CLEARING = (-40.0, 0.0, -12.0)
CLEARING_SIZE, WALL_HEIGHT = 16.0, 3.0
ENTRY_AT = (CLEARING[0], 0.0, CLEARING[2] - 6.0)
GRUNTS = 3
# The wave's points, around the entry: one Grunt from each, in one burst.
POINTS = [("CampPoint%d" % (k + 1), (ENTRY_AT[0] + dx, 0.0, ENTRY_AT[2] + 2.0)) for k, dx in enumerate((-2.0, 0.0, 2.0))]
POINT_ROTATION = (0.0, 1.0, 0.0, 0.0)
WAVE_DELAY = 1.5
SCORING_DELAY = 0.1
# (minimum count, maximum count, score at the minimum, at the maximum).
CATEGORIES = [(0, 300, 1000, 0), (0, GRUNTS, 0, 1500), (0, 10, 0, 0), (0, 100, 0, -500), (0, 10, 0, 0)]
MEDALS = [(1000, 250), (2000, 250), (3000, 250)]


def meshes():
    half, t, h = CLEARING_SIZE / 2, 1.0, WALL_HEIGHT
    x, z = CLEARING[0], CLEARING[2]
    walls = [((t, h, CLEARING_SIZE), (x - half - t / 2, h / 2, z)), ((t, h, CLEARING_SIZE), (x + half + t / 2, h / 2, z)),
             ((CLEARING_SIZE + 2 * t, h, t), (x, h / 2, z - half - t / 2)), ((CLEARING_SIZE + 2 * t, h, t), (x, h / 2, z + half + t / 2))]
    boxes = []
    for size, at in walls:
        boxes += ["shape box %g %g %g" % size, "at %g %g %g" % at]
    wall_mesh = ["# The quarry camp's clearing walls, %g m high; written by tools/quarry_camp.py." % h]
    for k in range(0, len(boxes), 2):
        wall_mesh += boxes[k:k + 2] + ["material Materials/Stone.mat.ot"]
    return {
        "QuarryCampGround.meshsrc": ["# The quarry camp's clearing: %g m square of flagstones, top face at y = 0." % CLEARING_SIZE,
                                     "shape plane %g %g %d" % (CLEARING_SIZE, CLEARING_SIZE, CLEARING_SIZE / 2), "at %g 0 %g" % (x, z),
                                     "material Materials/Flagstones.mat.ot"],
        "QuarryCampGround.colsrc": ["# The clearing's floor: a slab 0.5 m thick whose top is the floor's face.",
                                    "shape box %g 0.5 %g" % (CLEARING_SIZE, CLEARING_SIZE), "at %g -0.25 %g" % (x, z)],
        "QuarryCampWalls.meshsrc": wall_mesh,
        "QuarryCampWalls.colsrc": ["# The clearing walls' collision: the boxes of QuarryCampWalls.meshsrc."] + boxes,
    }


def write_meshes():
    """The mesh files; under --check, exit 1 when one would change."""
    files = {MESHES / name: "\n".join(text) + "\n" for name, text in meshes().items()}
    if "--check" in sys.argv[1:]:
        if not all(path.exists() and path.read_text() == content for path, content in files.items()):
            sys.exit(1)
        return
    for path, content in files.items():
        if not path.exists() or path.read_text() != content:
            path.write_text(content)


def go_ptr(target):
    return ["i|(null)=2", "s|(null)=" + target]


def sentence(ident):
    return ["u|(null)=3", "s|(null)=Texts", "s|(null)=" + TEXTS, "u|(null)=4294967295", "s|(null)=" + ident]


def camp_block(c):
    out = road.object_head(CAMP, False) + sentence("CAMP_QUARRY") + go_ptr("level:CampAltExit") + go_ptr("level:CampExit")
    out += ["u|Vector.Length=%d" % len(CATEGORIES)]
    for k, (low, high, at_low, at_high) in enumerate(CATEGORIES):
        out += ["Vector[%d]=C%d" % (k, c["category"]), "{", "u|(null)=%d" % low, "u|(null)=%d" % high, "i|(null)=%d" % at_low,
                "i|(null)=%d" % at_high, "i|(null)=%d" % k, "}"]
    out += go_ptr("level:CampEntry")
    for score, reward in MEDALS:
        out += ["u|(null)=%d" % score, "u|(null)=%d" % reward]
    return out + ["i|(null)=%d" % CHAPTER, "b|(null)=0"]


def wave(w, kind):
    """Off until "WaveClock" switches it on; its end switches "WaveEnd" on."""
    return w.head("Wave", False) + ["u|Vector.Length=1", "Vector[0]=&%d" % kind] + w.picker("(null)", "WaveEnd")


def place_yard(lines, table, h):
    place, head, c0 = h["place_object"], h["object_head"], h["classes"]
    lines[:] = arena.depend(lines, arena.ENEMIES_PATH, arena.ENEMIES_IDENTIFIER)
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    classes = dict(road_arena_gate.CLASSES)
    classes.update(enemy_templates.CLASSES)
    # The quarry's volumes are of the form with the ghost flag (tools/quarry_movers.py).
    classes["volume"] = quarry_movers.CLASSES["volume"]
    classes.update(CLASSES)
    c = {key: road.class_index(lines, table, text) for key, text in classes.items()}
    w = enemy_templates.Writer(c, road.float_text)
    name = lambda key: classes[key][:classes[key].index("[")]
    spawner = lambda n, at, own: road_arena_gate.spawner_block(c, head, road.float_text, n, at, own)

    geometry = road.class_of(lines, table, "oCGoCptGeometry")
    collision = road.class_of(lines, table, "oCGoCptStaticShapeList")
    for mesh, marker in (("QuarryCampGround", "The quarry camp's clearing floor."), ("QuarryCampWalls", "The quarry camp's clearing walls.")):
        block = road.course_block(mesh, (0.0, 0.0, 0.0), 0.0, mesh, road.SURFACE_STONE, geometry, collision)
        place(lines, table, marker, "oCStaticColMeshGO", lambda index, b=block: b, True)

    place(lines, table, "The quarry camp: its categories, medals, name and checkpoints.", name("camp"), lambda index: camp_block(c), True)

    around = place(lines, table, "The camp sign's zone: %g m around it." % SIGN_REACH, name("around"), lambda index: w.around_within(SIGN_REACH),
                   False)
    zone = place(lines, table, "The camp sign's detector of the hero.", name("detector"),
                 lambda index: w.head("Zone", True) + w.detector_of(road_pursuer.HERO_FLAG, around), False)
    sign = place(lines, table, "The camp sign's controller: the quarry camp.", name("sign"),
                 lambda index: w.head("Sign", True) + w.picker("(null)", "Zone") + sentence("CAMP_QUARRY") + go_ptr("level:" + CAMP), False)
    place(lines, table, "The camp sign, by the approach's west cliff.", name("spawner"), lambda index: spawner("CampSign", SIGN_AT, [zone, sign]),
          True)

    checkpoint = road_arena_gate.checkpoint_block(c, LEVEL_PATH)
    at = checkpoint.index("m_oActivationTarget=C%d" % c["picker"])
    checkpoint[at + 2:at + 4] = ["s|(null)=WaveClock", "s|(null)=WaveClock"]
    entry = [place(lines, table, "The camp entry's checkpoint: it starts the wave's clock.", name("checkpoint"), lambda index: checkpoint,
                   False)]
    # The level change behind the entry (into the quarry itself) despawns
    # the scene's entities: the Grunts come once it is over.
    entry.append(place(lines, table, "The camp's wave clock: the Grunts %g s after the entry." % WAVE_DELAY, name("timer"),
                       lambda index: w.head("WaveClock", False) + w.timer(WAVE_DELAY, "Wave"), False))
    for point, at in POINTS:
        place(lines, table, "The camp wave's spawn point %s." % point, name("dummy"),
              lambda index, n=point, p=at: head(n, True) + ["f|(null)=" + road.float_text(v) for v in p + POINT_ROTATION], True)
    kind = place(lines, table, "The camp wave's Grunts: one from each point.", name("type"),
                 lambda index: ["i|(null)=2", "s|(null)=" + arena.GRUNT_TEMPLATE, "u|(null)=%d" % GRUNTS] +
                 arena_waves.go_list(c, ["level:" + p for p, _ in POINTS]) + ["f|(null)=0", "b|(null)=0"] + arena_waves.go_list(c, []) +
                 ["b|(null)=0"], False)
    entry.append(place(lines, table, "The camp's wave: three Grunts.", name("wave"), lambda index: wave(w, kind), False))
    entry.append(place(lines, table, "The camp's wave end: the scoring's clock.", name("state"),
                       lambda index: w.head("WaveEnd", False, True) + w.names(["ScoringClock"]) + w.names([]) +
                       ["u|Vector.Length=0"] * 4, False))
    # The wave hears a death before the fallen Grunt's own kill point is
    # counted: the scoring, which takes the best score, waits for it.
    entry.append(place(lines, table, "The camp's scoring clock: the scoring %g s after the wave's end." % SCORING_DELAY, name("timer"),
                       lambda index: w.head("ScoringClock", False) + w.timer(SCORING_DELAY, "Scoring"), False))
    entry.append(place(lines, table, "The camp's scoring: SHOW_SCORING on the scene.", name("sender"),
                       lambda index: w.head("Scoring", False, True) + ["s|m_sEventName=SHOW_SCORING",
                                                                       "u|m_eScope=%d" % road_shop.SCENE_CONTEXT_SCOPE], False))
    place(lines, table, "The camp entry, the clearing's south end.", name("spawner"), lambda index: spawner("CampEntry", ENTRY_AT, entry), True)
    for exit_name, exit_at in (("CampExit", EXIT_AT), ("CampAltExit", ALT_EXIT_AT)):
        cpnt = place(lines, table, "The %s checkpoint's component." % exit_name, name("checkpoint"),
                     lambda index: road_arena_gate.checkpoint_block(c, LEVEL_PATH), False)
        place(lines, table, "The %s checkpoint, on the approach." % exit_name, name("spawner"), lambda index, p=exit_at, k=cpnt:
              spawner(exit_name, p, [k]), True)
    write_meshes()

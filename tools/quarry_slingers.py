"""The quarry yard's Slinger on its height, placed by tools/make_quarry_level.py:

    QuarrySlingerRock   a block of rock against the yard's east cliff by
                        its south-east corner, 2.5 m high, out of a hero's
                        reach (Meshes/QuarrySlingerRock.*)
    QuarrySlinger       a Slinger ("enemies:SlingerSettings", tools/
                        enemy_templates.py) spawned on its top at the
                        start, facing west over the yard: it keeps its
                        post and throws stones at a hero within its reach
                        (the shuttle over the pit, the yard's south half)

Values as the level stores them; called through place_yard(lines, table,
helpers) and, for the rock's meshes, yard_meshes(ground)."""

import make_road_level as road
import quarry_hazards

ROCK = "QuarrySlingerRock"
# The rock's size and centre; the Slinger on its top, turned a quarter so
# that its +Z faces west.
ROCK_BOX = ((3.0, 2.5, 3.0), (14.5, 1.25, 3.5))
SLINGER_NAME, SLINGER_AT = "QuarrySlinger", (14.5, 2.5, 3.5)
SLINGER_ROTATION = (0.0, -0.707106769, 0.0, 0.707106769)
SLINGER_TEMPLATE = "enemies:SlingerSettings"


def spawner(w):
    """One Slinger at the entity's place, at the start."""
    return w.head("Spawn", True) + ["i|(null)=2", "s|(null)=" + SLINGER_TEMPLATE] + w.locator() + \
        ["f|(null)=0", "u|(null)=1", "u|(null)=0", "i|(null)=2", "s|(null)=", "b|(null)=0", "u|(null)=94"] + \
        w.picker("(null)") + w.picker("(null)") + w.union_value("(null)", "", 1, "0", 1, 0) + ["b|(null)=0"] + \
        w.union_value("(null)", "", 0, "0", 0, 0) + w.union_value("(null)", "", 0, "0", 0, 0) + ["b|(null)=1"]


def place_yard(lines, table, h):
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    c = dict(h["classes"])
    c.update({key: h["class_index"](lines, table, text) for key, text in quarry_hazards.CLASSES.items()})
    w = quarry_hazards.enemy_templates.Writer(c, h["float_text"])
    place = h["place_object"]
    name = lambda key: quarry_hazards.CLASSES[key][:quarry_hazards.CLASSES[key].index("[")]
    geometry = road.class_of(lines, table, "oCGoCptGeometry")
    collision = road.class_of(lines, table, "oCGoCptStaticShapeList")
    block = road.course_block(ROCK, (0.0, 0.0, 0.0), 0.0, ROCK, road.SURFACE_STONE, geometry, collision)
    place(lines, table, "The Slinger's rock by the yard's south-east corner.", "oCStaticColMeshGO", lambda index: block, True)
    own = [place(lines, table, "The Slinger's spawner.", name("enemy_spawner"), lambda index: spawner(w), False)]
    block = h["spawner_block"](SLINGER_NAME, SLINGER_AT, own)
    place(lines, table, "The Slinger on its rock, facing west over the yard.", "oCEntitySpawnerGo",
          lambda index: quarry_hazards.turned(h, block, SLINGER_NAME, SLINGER_AT, SLINGER_ROTATION), True)


def yard_meshes(ground):
    (sx, sy, sz), (x, y, z) = ROCK_BOX
    box = ["shape box %g %g %g" % (sx, sy, sz), "at %g %g %g" % (x, y, z)]
    return {ROCK + ".meshsrc": ["# The Slinger's rock in the quarry yard; written by tools/quarry_slingers.py."] + box +
            ["material Materials/Stone.mat.ot"],
            ROCK + ".colsrc": ["# The collision of the Slinger's rock: the box of %s.meshsrc." % ROCK] + box}

"""The quarry yard's moving things, placed by tools/make_quarry_level.py:

    QuarryMagnetGate    a metal block the Magnetic stone pushes between its
                        place and 4 m east (binary, back after 6 s)
    QuarryShuttle       a platform going back and forth 6 m west and back
    QuarryTurntable     a platform turning a quarter at a time about +Y
    QuarryCrane         the crane boss, high over the yard's north end, and
    QuarryTower         its tower of 30 hit points, which takes its hits on
                        the ground (the boss bar shows them)

Each carries a box collision volume in the ground group (heroes stand on
the blocks) and a crate, sphere or column look. Values as the level
stores them; called through place_yard(lines, table, helpers)."""

import enemy_templates
import road_arena_gate

CLASSES = {
    "hittable_base": enemy_templates.CLASSES["hittable_base"],
    "hittable": enemy_templates.CLASSES["hittable"],
    "hp": enemy_templates.CLASSES["hp"],
    "volume": enemy_templates.CLASSES["volume"],
    "magnet": "oCK7EntityCpntMetallicMovableControllerSettings[286128767](1.9)<[274195053]",
    "platform": "oCK7EntityCpntPlatformControllerSettings[282987347](1.8)<[207651625]",
    "crane": "oCK7EntityCpntCraneControllerSettings[298281920](1.8)<[274195053]",
}
MAGNET_AT = (-8.0, 0.0, 8.0)
SHUTTLE_AT, SHUTTLE_TARGET = (9.0, 0.0, 6.0), (3.0, 0.0, 6.0)
TURNTABLE_AT = (9.0, 0.0, 20.0)
CRANE_AT = (0.0, 10.0, 26.0)
TOWER_AT, TOWER_NAME = (-12.0, 0.0, 28.0), "QuarryTower"
GROUND_GROUP = 1


def go_ptr(target):
    return ["i|(null)=2", "s|(null)=" + target]


def box_volume(w, c, half):
    """A box volume in the ground group, its centre half its height up."""
    return ["u|Version=1", "u|PresetId=4294967295", "u|Group=%d" % GROUND_GROUP, "u|Mask=65535"] + w.value("(null)", half[0]) + \
        ["u|(null)=2", "i|(null)=0"] + ["f|(null)=" + w.f(x) for x in half] + enemy_templates.Writer.raised(w, half[1]) + \
        ["i|(null)=0", "s|(null)=", "s|(null)=", "b|(null)=1", "u|(null)=3"]


def hittable(w):
    return w.rows(enemy_templates.HITTABLE_ROWS, {}, [])


def magnet(w, c):
    return w.head("Magnet", True) + hittable(w) + ["f|(null)=4", "f|(null)=0", "f|(null)=0"] + w.value("(null)", 1.5) + \
        w.value("(null)", 4.0) + w.value("(null)", 1.0) + w.picker("(null)") + ["i|(null)=0"] + w.value("(null)", 0.3) + \
        go_ptr("") + ["f|(null)=0"] + w.value("(null)", 6.0) + ["u|(null)=0"] + w.picker("(null)") + w.picker("(null)") + \
        ["b|(null)=1", "f|(null)=0.0166666675", "f|(null)=3", "f|(null)=-1", "f|(null)=3"]


def platform(w, kind, target):
    return w.head("Platform", True) + w.value("(null)", 1.5) + w.value("(null)", 2.0) + w.value("(null)", True) + \
        w.value("(null)", True) + w.value("(null)", 1.57079637) + w.value("(null)", 0.785398185) + w.value("(null)", False) + \
        ["i|(null)=%d" % kind] + go_ptr("") + w.picker("(null)") + w.picker("(null)") + ["f|(null)=" + w.f(x) for x in target] + \
        ["i|(null)=1", "b|(null)=0", "b|(null)=1", "f|(null)=0.0166666675", "f|(null)=4", "f|(null)=-1", "f|(null)=3", "b|(null)=0"]


def crane(w):
    floats = [8, 1, 0.95, 1, 1.75, 1.5, 0.75, 0.4, 4, 1.2, 0.9, 1, 2, 0.75, 0.3, 1.5, 0.75, 0.4, 4, 1.5, 5, 5, 3]
    return w.head("Crane", True) + hittable(w) + w.picker("(null)") * 6 + w.locator() + ["f|(null)=10", "f|(null)=2", "f|(null)=1.20000005",
                                                                                        "u|(null)=1", "u|(null)=1"] + \
        ["f|(null)=" + w.f(x) for x in floats] + w.picker("(null)") + ["u|(null)=10"] + go_ptr(TOWER_NAME) + w.picker("(null)") + \
        w.picker("(null)") + ["f|(null)=4", "f|(null)=1.20000005", "f|(null)=0.899999976"] + w.value("(null)", False) + \
        w.picker("(null)") + w.picker("(null)")


def place_yard(lines, table, h):
    c = dict(h["classes"])
    c.update({key: h["class_index"](lines, table, text) for key, text in CLASSES.items()})
    w = enemy_templates.Writer(c, h["float_text"])
    place = h["place_object"]
    name = lambda key: CLASSES[key][:CLASSES[key].index("[")]
    look_class = enemy_templates.CLASSES["look"][:enemy_templates.CLASSES["look"].index("[")]
    spawner_class = road_arena_gate.CLASSES["spawner"][:road_arena_gate.CLASSES["spawner"].index("[")]

    def entity(marker, spawner, at, mesh, half, controller_key, controller, extra=()):
        shown = place(lines, table, "The look of %s." % marker, look_class, lambda index: h["look"](mesh), False)
        volume = place(lines, table, "The collision box of %s." % marker, name("volume"),
                       lambda index: w.head("Volume", True) + box_volume(w, c, half), False)
        own = [shown, volume] + list(extra)
        if controller_key:
            own.append(place(lines, table, "The controller of %s." % marker, name(controller_key), lambda index: controller, False))
        place(lines, table, marker[0].upper() + marker[1:] + ".", spawner_class,
              lambda index: h["spawner_block"](spawner, at, own), True)

    entity("the magnet gate: a metal block the Magnetic stone pushes 4 m east", "QuarryMagnetGate", MAGNET_AT, "Crate",
           (0.5, 0.5, 0.5), "magnet", magnet(w, c))
    entity("the shuttle platform, 6 m west and back", "QuarryShuttle", SHUTTLE_AT, "Crate", (0.5, 0.5, 0.5), "platform",
           platform(w, 0, SHUTTLE_TARGET))
    entity("the turntable, a quarter turn at a time", "QuarryTurntable", TURNTABLE_AT, "Crate", (0.5, 0.5, 0.5), "platform",
           platform(w, 1, (0.0, 0.0, 0.0)))
    body = place(lines, table, "The tower's hittable.", name("hittable"), lambda index: w.head("Body", True) + hittable(w), False)
    hp = place(lines, table, "The tower's hit points.", name("hp"), lambda index: w.head("HP", True) + w.picker("(null)", "Body") +
               w.picker("(null)") * 3 + ["f|(null)=30"] + w.union_value("(null)", "", 0, "30", 0, 0), False)
    entity("the crane's tower, whose hit points the crane's ground hits take", TOWER_NAME, TOWER_AT, "Column", (0.6, 2.0, 0.6),
           None, None, (body, hp))
    entity("the crane boss, over the yard's north end", "QuarryCrane", CRANE_AT, "Sphere", (0.8, 0.8, 0.8), "crane", crane(w))
